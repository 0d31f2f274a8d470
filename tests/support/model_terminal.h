// A small terminal that reads back what the presenter writes, for the presenter's unit tests and
// its fuzz replay. It understands exactly the escape vocabulary listed at the top of
// platform/presenter.cpp and nothing more: every other byte sequence (an unknown or private
// sequence, a raw control byte, a default colour, a number written longer than needed, bytes that
// are no UTF-8 character) is recorded as a fault. Autowrap is off, as the program runs the
// terminal: after a glyph in the last column the cursor's place is unknown, because it differs
// between real terminals, and writing before the next move is a fault too.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/screen_cells.h"

namespace snug::testing {

class ModelTerminal {
 public:
  struct Cell {
    std::string glyph;     // its UTF-8 bytes; empty: not written since the terminal was cleared
    int fg = -1, bg = -1;  // the SGR colour numbers (30-37, 90-97; 40-47), -1: the default
    bool bold = false, underline = false, reverse = false;
  };

  // `rows`: how many rows the terminal has (at most 25); a cursor below them is off the screen.
  explicit ModelTerminal(int rows = platform::screen_rows);
  void set_rows(int rows);

  void write(std::string_view bytes);

  // 1-based screen coordinates, row at most 25.
  const Cell& at(int column, int row) const;
  int column() const { return column_; }  // 0: the cursor's place is unknown
  int row() const { return row_; }
  bool cursor_known() const { return column_ > 0; }
  bool cursor_visible() const { return visible_; }

  // What went against the vocabulary, in order; parsing stops after `most_faults`.
  const std::vector<std::string>& faults() const { return faults_; }
  static constexpr size_t most_faults = 20;

 private:
  void fault(std::string what);
  size_t sequence(std::string_view bytes, size_t i);
  std::vector<int> numbers(std::string_view parameters);
  void act(std::string_view parameters, char final_byte);
  // Off the screen: the fault `off_the_screen`, and the cursor's place is lost.
  void move_to(int column, int row, std::string off_the_screen);
  void rendition(int parameter);
  size_t glyph(std::string_view bytes, size_t i);

  std::array<Cell, size_t(platform::screen_columns) * platform::screen_rows> cells_{};
  Cell pen_;
  int rows_;
  int column_ = 0, row_ = 0;  // 0: unknown
  bool visible_ = true;
  std::vector<std::string> faults_;
};

// What is wrong with a cell as a terminal without colour shows it, given the cell's character
// and attribute; empty when nothing is. The picture must keep its shape: no colours, something
// seen exactly where colour shows something (dark grey included), a glyph on a background of
// another colour still that glyph, bold only for the bright colours other than dark grey.
std::string monochrome_fault(const ModelTerminal::Cell& shown, uint8_t character,
                             uint8_t attribute);

}  // namespace snug::testing
