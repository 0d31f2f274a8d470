#include "console/type_line.h"

#include "common/random_index.h"

namespace snug::console {

namespace {

constexpr std::string_view delay_marker = "*DELAY*";

// The characters from a position whose codes are above 32: the word about to be typed. The end
// of the word is found once and kept while the reading position moves through it, so a long word
// costs its length, not its length squared.
class RunMeasure {
 public:
  explicit RunMeasure(const Text& line) : line_(line) {}
  int run_at(size_t position) {
    if (position > end_ || !measured_) {
      end_ = position;
      while (end_ < line_.size() && uint8_t(line_[end_]) > 32) ++end_;
      measured_ = true;
    }
    return int(end_ - position);
  }

 private:
  const Text& line_;
  size_t end_ = 0;  // the first character at or after the measured position that is 32 or below
  bool measured_ = false;
};

}  // namespace

void type_line(platform::Console& console, const Text& line, int16_t type_delay,
               const BlinkStep& blink) {
  const platform::WindowEdges edges = console.edges();
  const int wrap_width = edges.right - edges.left;
  int column_count = console.wherex();
  bool last_was_space = false;
  bool eyes_closed = false;
  size_t position = 0;
  RunMeasure measure(line);

  for (;;) {
    while (starts_with_ignoring_case(std::string_view(line).substr(position), delay_marker)) {
      position += delay_marker.size();
      if (type_delay != 0) console.sleep(1);
    }
    if (last_was_space && type_delay != 0) {
      const int32_t r = random_index(100);
      if (r <= 10) {
        blink(1);
        eyes_closed = true;
      } else if (r == 20) {
        console.delay(500);
      } else if (r == 30) {
        console.delay(300);
      }
    }
    // A word that would reach the wrap width starts on a new row. Tested before every character,
    // so a word that started on a row is never broken there: the count grows as the run shrinks.
    if (column_count + measure.run_at(position) >= wrap_width) {
      console.putch('\r');
      console.putch('\n');
      column_count = 0;
    }
    if (position >= line.size()) {
      if (eyes_closed) blink(0);
      return;
    }
    const uint8_t c = uint8_t(line[position++]);
    console.putch(c);
    if (c >= 32) ++column_count;
    last_was_space = c == ' ';
    if (type_delay != 0)
      console.delay(unsigned(type_delay));
    else
      console.honour_signals();  // no wait takes them: a long line at no delay still ends at once
    if (eyes_closed) {
      blink(0);
      eyes_closed = false;
    }
  }
}

}  // namespace snug::console
