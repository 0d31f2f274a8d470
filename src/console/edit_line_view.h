// Where the line being edited stands in the current window, and its drawing there. The line runs
// from the cell where editing began through consecutive rows of the window, once. When it would
// reach below the bottom row the window scrolls and the line's first row moves up with it, so the
// next drawing lands on the line itself. A line taller than the window shows the rows around the
// cursor, and the window stays filled with it.
#pragma once

#include <cstddef>

#include "common/text.h"
#include "platform/console.h"

namespace snug::console {

class EditLineView {
 public:
  // The line begins at the console's cursor.
  explicit EditLineView(platform::Console& console);

  // Draws `text` (every cell of it, blanks included) and puts the console's cursor on the cell
  // of character `position` (position == text.size(): the cell just after the text), moving the
  // line as little as it takes to keep that cell in the window.
  void show(const Text& text, size_t position);

 private:
  // The window row and column of a cell of the line, counted from its first cell, when that
  // stands on `first_row`.
  int row_of(size_t cell, int first_row) const {
    return first_row + int((start_column_ - 1 + cell) / width_);
  }
  int column_of(size_t cell) const { return 1 + int((start_column_ - 1 + cell) % width_); }
  // The row of a line's last character (of its first cell when it has none).
  int last_row_of(size_t cells, int first_row) const {
    return row_of(cells == 0 ? 0 : cells - 1, first_row);
  }
  // Rows the line must move up (negative: down) to show what `show` promises.
  int rows_to_move(size_t cells, size_t position) const;
  void draw(const Text& text, int old_first_row);

  platform::Console& console_;
  int width_, height_;  // the window's size
  int start_column_;    // window column of the line's first cell
  int first_row_;       // window row of the line's first cell; below 1 once it is above the window
  size_t drawn_ = 0;  // cells of the line drawn last time, blanked where the line no longer reaches
};

}  // namespace snug::console
