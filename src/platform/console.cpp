/*
 * Every write goes straight into the platform's cell array, two bytes per cell, character then
 * attribute. Control codes, wrapping and scrolling all run through one routine that takes the area
 * as a parameter, so windowed output and whole-screen output share it along with a single cursor
 * kept in screen coordinates. Nothing is shown until a key read or a wait presents the cells.
 */
#include "platform/console.h"

namespace snug::platform {

void Console::window(int left, int top, int right, int bottom) {
  if (left < 1 || top < 1 || right > screen_columns || bottom > screen_rows || left > right ||
      top > bottom)
    return;
  win_ = {left, top, right, bottom};
  cursor_x_ = left;
  cursor_y_ = top;
}

void Console::gotoxy(int x, int y) {
  // Window position 1 is the edge itself, hence the minus 1: in a window from column 10, row 5,
  // position (3, 2) is screen cell (12, 6).
  const int sx = win_.left + x - 1, sy = win_.top + y - 1;
  if (x < 1 || y < 1 || sx > win_.right || sy > win_.bottom) return;
  cursor_x_ = sx;
  cursor_y_ = sy;
}

void Console::scroll_up(const WindowEdges& area) {
  ScreenCells& cells = platform_.cells();
  const size_t width = size_t(area.right - area.left + 1) * 2;
  // Rows are copied from the top down, so each is read before it is overwritten; the reverse order
  // would smear the bottom row over the area.
  for (int row = area.top; row < area.bottom; ++row)
    for (size_t i = 0; i < width; ++i)
      cells[cell_offset(area.left, row) + i] = cells[cell_offset(area.left, row + 1) + i];
  for (int column = area.left; column <= area.right; ++column) {
    cells[cell_offset(column, area.bottom)] = ' ';
    cells[cell_offset(column, area.bottom) + 1] = attribute_;
  }
}

void Console::advance_line(const WindowEdges& area) {
  if (cursor_y_ < area.bottom)
    ++cursor_y_;
  else
    scroll_up(area);
}

void Console::put_in(const WindowEdges& area, uint8_t c, bool keep_attribute) {
  switch (c) {
    case '\r':
      cursor_x_ = area.left;
      return;
    case '\n':
      advance_line(area);
      return;
    case 7:
      platform_.beep();
      return;
    case 8:
      if (cursor_x_ > area.left) --cursor_x_;
      return;
    default:
      break;
  }
  ScreenCells& cells = platform_.cells();
  const size_t at = cell_offset(cursor_x_, cursor_y_);
  cells[at] = c;
  if (!keep_attribute) cells[at + 1] = attribute_;
  // The wrap happens as soon as the last column is filled, so a character in the area's bottom
  // right cell scrolls at once.
  if (++cursor_x_ > area.right) {
    cursor_x_ = area.left;
    advance_line(area);
  }
}

void Console::putch(uint8_t c) { put_in(win_, c, false); }

void Console::cputs(std::string_view text) {
  for (char c : text) putch(uint8_t(c));
}

void Console::put_at(int x, int y, uint8_t c) {
  const int sx = win_.left + x - 1, sy = win_.top + y - 1;
  if (x < 1 || y < 1 || sx > win_.right || sy > win_.bottom) return;
  ScreenCells& cells = platform_.cells();
  cells[cell_offset(sx, sy)] = c;
  cells[cell_offset(sx, sy) + 1] = attribute_;
}

void Console::scroll_window(int rows) {
  // Once every row has been scrolled out the window is blank, so larger counts stop at its height.
  for (int i = 0; i < rows && i <= win_.bottom - win_.top; ++i) scroll_up(win_);
}

void Console::clrscr() {
  ScreenCells& cells = platform_.cells();
  for (int row = win_.top; row <= win_.bottom; ++row)
    for (int column = win_.left; column <= win_.right; ++column) {
      cells[cell_offset(column, row)] = ' ';
      cells[cell_offset(column, row) + 1] = attribute_;
    }
  cursor_x_ = win_.left;
  cursor_y_ = win_.top;
}

void Console::print_stdout(std::string_view text) {
  const WindowEdges whole{1, 1, screen_columns, screen_rows};
  for (char c : text) {
    // Line feed alone only moves down and keeps the column.
    if (c == '\n') put_in(whole, '\r', true);
    put_in(whole, uint8_t(c), true);
  }
}

int Console::getch() {
  present();
  return platform_.read_key();
}

void Console::delay(unsigned milliseconds) {
  present();
  platform_.wait_ms(milliseconds);
}

void Console::sleep(unsigned seconds) {
  present();
  platform_.wait_ms(seconds * 1000u);
}

}  // namespace snug::platform
