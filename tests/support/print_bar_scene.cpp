// Writes the bar scene's 4000 screen bytes to standard output, for the browser test to compare
// the page's screen with.
#include <cstdio>

#include "lifecycle/bar_scene.h"

int main() {
  snug::platform::ScreenCells cells{};
  snug::lifecycle::draw_bar_scene(cells);
  return std::fwrite(cells.data(), 1, cells.size(), stdout) == cells.size() ? 0 : 1;
}
