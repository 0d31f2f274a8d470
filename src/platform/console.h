// The text console library the program writes through: a current window on the 80 by 25 screen,
// a cursor, a text attribute, and character output in which carriage return, line feed, bell and
// backspace act as controls. It writes into the platform's screen cells; the device sees them when
// the console presents (before it waits or reads a key).
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/platform.h"

namespace snug::platform {

struct WindowEdges {
  int left, top, right, bottom;  // screen columns and rows, 1-based, inclusive
};

class Console {
 public:
  explicit Console(Platform& platform) : platform_(platform) {}

  Platform& platform() { return platform_; }

  // Makes the rectangle the current window and homes the cursor in it. A rectangle that does not
  // lie on the screen is ignored.
  void window(int left, int top, int right, int bottom);
  WindowEdges edges() const { return win_; }

  // Window coordinates from 1. A position outside the window is ignored.
  void gotoxy(int x, int y);
  int wherex() const { return cursor_x_ - win_.left + 1; }
  int wherey() const { return cursor_y_ - win_.top + 1; }

  // One character at the cursor, in the current attribute. CR, LF, bell and backspace are controls;
  // the cursor wraps past the window's last column and the window scrolls past its bottom row.
  void putch(uint8_t c);
  void cputs(std::string_view text);
  // One character in the current attribute at a window position, the cursor left where it is:
  // nothing wraps or scrolls, so even the window's last cell can be written. A position outside
  // the window is ignored.
  void put_at(int x, int y, uint8_t c);
  // Scrolls the current window up by `rows`, blank rows in the current attribute coming in at its
  // bottom.
  void scroll_window(int rows);

  // Clears the current window to spaces in the current attribute and homes the cursor.
  void clrscr();
  void textattr(uint8_t attribute) { attribute_ = attribute; }
  void textcolor(int colour) { attribute_ = uint8_t((attribute_ & 0xF0) | (colour & 0x0F)); }
  void textbackground(int colour) {
    attribute_ = uint8_t((attribute_ & 0x8F) | ((colour & 0x07) << 4));
  }
  uint8_t attribute() const { return attribute_; }

  // Text written to standard output rather than through the window: the whole screen at the
  // cursor, as the BIOS teletype writes it, with each line feed preceded by a carriage return.
  void print_stdout(std::string_view text);

  // Waits and keys. Each presents the screen first, so the user sees everything written so far.
  int getch();
  void delay(unsigned milliseconds);
  void sleep(unsigned seconds);

  void present() { platform_.present(cursor_x_, cursor_y_); }
  // Acts on a signal that arrived (it may end the run), between waits.
  void honour_signals() { platform_.honour_signals(); }

  // Cursor in screen coordinates.
  int screen_x() const { return cursor_x_; }
  int screen_y() const { return cursor_y_; }

 private:
  void scroll_up(const WindowEdges& area);
  void advance_line(const WindowEdges& area);
  void put_in(const WindowEdges& area, uint8_t c, bool keep_attribute);

  Platform& platform_;
  WindowEdges win_{1, 1, screen_columns, screen_rows};
  int cursor_x_ = 1, cursor_y_ = 1;
  uint8_t attribute_ = 0x07;
};

}  // namespace snug::platform
