#include "console/edit_line_view.h"

#include <algorithm>

namespace snug::console {

EditLineView::EditLineView(platform::Console& console)
    : console_(console),
      width_(console.edges().right - console.edges().left + 1),
      height_(console.edges().bottom - console.edges().top + 1),
      start_column_(console.wherex()),
      first_row_(console.wherey()) {}

int EditLineView::rows_to_move(size_t cells, size_t position) const {
  const int cursor_row = row_of(position, first_row_);
  // The last row that holds a character of the line, or the cursor's row when that is further on
  // (the cell just after a line that fills its last row).
  const int last_row = std::max(last_row_of(cells, first_row_), cursor_row);
  const bool fits = last_row - first_row_ < height_;
  if (fits && last_row > height_) return last_row - height_;  // all of it, moved up as it must
  if (fits && first_row_ < 1) return first_row_ - 1;          // all of it, from the top row
  if (cursor_row > height_) return cursor_row - height_;
  if (cursor_row < 1) return cursor_row - 1;
  // Taller than the window and ending above its bottom (Backspace shortened it): down, so the
  // window stays filled with the line.
  if (!fits && last_row < height_) return last_row - height_;
  return 0;
}

void EditLineView::draw(const Text& text, int old_first_row) {
  // Only the rows the line covers now or covered before.
  const int top = std::max(1, std::min(first_row_, old_first_row));
  const int bottom = std::min(
      height_, std::max(last_row_of(text.size(), first_row_), last_row_of(drawn_, old_first_row)));
  for (int row = top; row <= bottom; ++row)
    for (int column = 1; column <= width_; ++column) {
      const long cell = long(row - first_row_) * width_ + (column - start_column_);
      const long old_cell = long(row - old_first_row) * width_ + (column - start_column_);
      if (cell >= 0 && cell < long(text.size()))
        console_.put_at(column, row, uint8_t(text[size_t(cell)]));
      else if (old_cell >= 0 && old_cell < long(drawn_))
        console_.put_at(column, row, ' ');  // the line reached here before
    }
  drawn_ = text.size();
}

void EditLineView::show(const Text& text, size_t position) {
  const int up = rows_to_move(text.size(), position);
  int old_first_row = first_row_;
  if (up > 0) {
    // The conversation above moves up with the line. (A line moves down only when it fills the
    // window, so the window is not scrolled then, only redrawn.)
    console_.scroll_window(up);
    old_first_row -= up;
  }
  first_row_ -= up;
  draw(text, old_first_row);
  console_.gotoxy(column_of(position), row_of(position, first_row_));
}

}  // namespace snug::console
