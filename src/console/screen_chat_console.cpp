/*
 * Holds the conversation in two text windows of one console, with each window's cursor kept in the
 * shared state between turns. A turn selects its window, goes back to the saved cell, types or
 * edits there, and saves where the closing line break left the cursor, so the two windows never
 * disturb each other's place.
 */
#include "console/screen_chat_console.h"

#include "common/state.h"
#include "console/edit_line.h"

namespace snug::console {

namespace {
void use_window(platform::Console& console, const platform::WindowEdges& w) {
  console.window(w.left, w.top, w.right, w.bottom);
}
}  // namespace

void ScreenChatConsole::prepare() {
  console_.textbackground(0);
  console_.textcolor(7);
  console_.clrscr();
}

void ScreenChatConsole::say(const Text& line, const RenderStep& render) {
  State& s = state();
  use_window(console_, rufus_window);
  console_.gotoxy(s.out_x, s.out_y);
  type_line(console_, render(line), s.type_delay, blink_);
  console_.cputs("\r\n");
  s.out_x = int16_t(console_.wherex());
  s.out_y = int16_t(console_.wherey());
}

void ScreenChatConsole::read_line(Text& input_line) {
  State& s = state();
  use_window(console_, user_window);
  console_.gotoxy(s.in_x, s.in_y);
  edit_line(console_, input_line, input_limit);
  console_.cputs("\r\n");
  s.in_x = int16_t(console_.wherex());
  s.in_y = int16_t(console_.wherey());
}

void ScreenChatConsole::restore_screen() {
  // The window is widened first, because clearing and cursor moves apply to the current window
  // only.
  console_.window(1, 1, platform::screen_columns, platform::screen_rows);
  console_.clrscr();
  console_.gotoxy(1, 18);
  console_.textattr(0x07);
  console_.present();
}

}  // namespace snug::console
