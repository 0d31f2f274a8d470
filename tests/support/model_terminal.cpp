/*
 * Plays the presenter's output onto a grid of cells and reports whatever lies outside a strict
 * vocabulary. write() walks the bytes and passes each escape to sequence() and each printable
 * character to glyph(). A sequence is cut out and carried out by act(), which moves the cursor,
 * clears the cells or changes the pen; a glyph is stored with the pen as it stands. Cells, pen and
 * cursor last from one write to the next. A cursor at 0, 0 has no known place, and only an
 * absolute position gives it one again.
 */
#include "support/model_terminal.h"

#include <algorithm>
#include <cstdint>

#include "platform/cp437.h"

namespace snug::testing {

using platform::screen_columns;
using platform::screen_rows;

ModelTerminal::ModelTerminal(int rows) { set_rows(rows); }

// The clamp keeps every reachable row inside the cell array. Cells and cursor are left as they
// were.
void ModelTerminal::set_rows(int rows) { rows_ = std::clamp(rows, 1, screen_rows); }

// Positions count from 1 and are not checked, so the caller must stay on the grid. With 80
// columns, column 3 of row 2 is index 82.
const ModelTerminal::Cell& ModelTerminal::at(int column, int row) const {
  return cells_[size_t(row - 1) * screen_columns + size_t(column - 1)];
}

void ModelTerminal::fault(std::string what) { faults_.push_back(std::move(what)); }

void ModelTerminal::write(std::string_view bytes) {
  // The loop has no step of its own: each branch returns or sets the index of the next unread
  // byte. Faults add up over all writes, and once most_faults is reached the remaining bytes are
  // dropped.
  for (size_t i = 0; i < bytes.size() && faults_.size() < most_faults;) {
    const uint8_t byte = uint8_t(bytes[i]);
    if (byte == 0x1B) {
      i = sequence(bytes, i);
    } else if (byte < 0x20 || byte == 0x7F) {
      fault("a raw control byte " + std::to_string(byte));
      ++i;
    } else {
      i = glyph(bytes, i);
    }
  }
}

size_t ModelTerminal::sequence(std::string_view bytes, size_t i) {
  if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
    fault("an ESC that begins no CSI sequence");
    // Only the ESC is skipped, so the byte after it is read on its own.
    return i + 1;
  }
  size_t end = i + 2;
  // For ESC[12;5H at index 0 the scan stops at the H, index 6; act() gets "12;5" and 'H', and
  // reading goes on at 7.
  while (end < bytes.size() &&
         ((bytes[end] >= '0' && bytes[end] <= '9') || bytes[end] == ';' || bytes[end] == '?'))
    ++end;
  // Nothing is carried over between writes, so a sequence split across two of them is a fault as
  // well.
  if (end >= bytes.size()) {
    fault("a CSI sequence cut short");
    return end;
  }
  act(bytes.substr(i + 2, end - i - 2), bytes[end]);
  return end + 1;
}

// The parameters' numbers: none for an empty list, -1 for an empty one among others.
std::vector<int> ModelTerminal::numbers(std::string_view parameters) {
  // "12;;5" gives 12, -1, 5 and ";" gives two times -1. Where no semicolon is left, the end of the
  // text serves as one and finishes the loop.
  std::vector<int> list;
  if (parameters.empty()) return list;
  size_t start = 0;
  while (true) {
    const size_t semicolon = std::min(parameters.find(';', start), parameters.size());
    const std::string_view part = parameters.substr(start, semicolon - start);
    if (part.size() > 1 && part[0] == '0')
      fault("a number written with a leading zero: " + std::string(parameters));
    int value = part.empty() ? -1 : 0;
    // The cap is applied after each digit, so a long run of digits cannot overflow the int.
    for (char c : part) value = std::min(value * 10 + (c - '0'), 100000);
    list.push_back(value);
    if (semicolon == parameters.size()) break;
    start = semicolon + 1;
  }
  return list;
}

void ModelTerminal::act(std::string_view parameters, char final_byte) {
  // Handled before numbers() is called, since that function takes every character between
  // semicolons for a digit. The test for '?' below shields it in the same way.
  if (parameters == "?25" && (final_byte == 'l' || final_byte == 'h')) {
    visible_ = final_byte == 'h';
    return;
  }
  const std::string written = std::string(parameters) + final_byte;
  if (parameters.find('?') != std::string_view::npos)
    return fault("a private sequence outside the vocabulary: " + written);
  const std::vector<int> n = numbers(parameters);
  switch (final_byte) {
    case 'H': {
      if (n.size() > 2) fault("a cursor position with more than two numbers: " + written);
      if ((n.size() == 1 && n[0] == 1) || (n.size() == 2 && n[1] == 1))
        fault("a cursor position written longer than needed: " + written);
      // The row comes first, and a missing number means 1: "5H" is row 5, column 1. An empty
      // number among two arrives as -1 and ends up off the screen in move_to.
      const int row = n.empty() ? 1 : n[0], column = n.size() < 2 ? 1 : n[1];
      return move_to(column, row, "a cursor position off the screen: " + written);
    }
    case 'A':
    case 'B':
    case 'C':
    case 'D': {
      // Without a known starting point the result of a relative move cannot be worked out, so the
      // cursor stays unknown.
      if (!cursor_known()) return fault("a relative move from an unknown cursor position");
      if (n.size() > 1 || (n.size() == 1 && n[0] < 2))
        fault("a relative move written longer than needed: " + written);
      // A count below 1 has been reported above and is then treated as a single step.
      const int steps = n.empty() || n[0] < 1 ? 1 : n[0];
      int column = column_, row = row_;
      if (final_byte == 'A') row -= steps;
      if (final_byte == 'B') row += steps;
      if (final_byte == 'C') column += steps;
      if (final_byte == 'D') column -= steps;
      return move_to(column, row, "a relative move off the screen: " + written);
    }
    case 'J':
      if (parameters != "2") return fault("an erase other than the whole screen: " + written);
      // Clears the cells whatever the pen holds, and moves neither the cursor nor the pen.
      cells_.fill(Cell{});
      return;
    case 'm':
      if (n.empty()) return rendition(0);
      for (int p : n) rendition(p);
      return;
    default:
      fault("a sequence outside the vocabulary: " + written);
  }
}

// The limit is the current height, so row 25 is off a 24-row terminal. A bad target makes the
// cursor unknown instead of guessing where a real terminal would put it.
void ModelTerminal::move_to(int column, int row, std::string off_the_screen) {
  if (row < 1 || row > rows_ || column < 1 || column > screen_columns) {
    fault(std::move(off_the_screen));
    column_ = row_ = 0;
    return;
  }
  column_ = column;
  row_ = row;
}

// Renditions add up on the pen until a 0 clears them: 1 and then 31 leave it bold with foreground
// 31. Cells already written keep their look.
void ModelTerminal::rendition(int p) {
  if (p == 0) {
    pen_ = Cell{};
  } else if (p == 1) {
    pen_.bold = true;
  } else if (p == 4) {
    pen_.underline = true;
  } else if (p == 7) {
    pen_.reverse = true;
  } else if ((p >= 30 && p <= 37) || (p >= 90 && p <= 97)) {
    pen_.fg = p;
  } else if (p >= 40 && p <= 47) {
    pen_.bg = p;
  } else {
    // 39 and 49 among them: colours are always given explicitly. -1 is an empty parameter.
    fault("a rendition outside the vocabulary: " + std::to_string(p));
  }
}

size_t ModelTerminal::glyph(std::string_view bytes, size_t i) {
  const uint8_t lead = uint8_t(bytes[i]);
  // The lead byte tells the length: E2 96 88 is one character of three bytes. A byte from 80 to BF
  // can only continue a character, so as a lead it gets length 0 and is refused.
  const size_t length = lead < 0x80   ? 1
                        : lead < 0xC0 ? 0
                        : lead < 0xE0 ? 2
                        : lead < 0xF0 ? 3
                        : lead < 0xF8 ? 4
                                      : 0;
  bool valid = length > 0 && i + length <= bytes.size();
  // The length was checked against the end of the input first, so this loop cannot read past it.
  for (size_t k = 1; valid && k < length; ++k) valid = (uint8_t(bytes[i + k]) & 0xC0) == 0x80;
  if (!valid) {
    fault("bytes that are no UTF-8 character");
    return i + 1;
  }
  if (!cursor_known()) {
    fault("a glyph written where the cursor's place is unknown");
    return i + length;
  }
  Cell& cell = cells_[size_t(row_ - 1) * screen_columns + size_t(column_ - 1)];
  cell = pen_;
  cell.glyph = std::string(bytes.substr(i, length));
  if (column_ < screen_columns)
    ++column_;
  else
    column_ = row_ = 0;  // terminals differ here, so nothing may rely on it
  return i + length;
}

// Without colour, a cell must be visible exactly when its colours would show something. A space
// with attribute 0x70 has a light background and must be reversed; with 0x07 it shows nothing and
// must stay blank. The result is empty when the cell is right.
std::string monochrome_fault(const ModelTerminal::Cell& shown, uint8_t character,
                             uint8_t attribute) {
  const int fg = attribute & 15, bg = (attribute >> 4) & 7;
  // A space shows only its background, a full block only its foreground.
  const bool strokes = character != 0 && character != ' ' && character != 0xFF;
  const bool background = character != 0xDB;
  // The no-break space looks as blank as a space, so both count as unseen unless the cell is
  // reversed.
  std::string glyph, no_break_space;
  platform::append_cp437_glyph(glyph, character);
  platform::append_cp437_glyph(no_break_space, 0xFF);
  const bool seen_in_colour = (strokes && fg != 0) || (background && bg != 0);
  const bool seen = shown.reverse || (shown.glyph != " " && shown.glyph != no_break_space);
  if (shown.fg != -1 || shown.bg != -1) return "a colour";
  if (seen != seen_in_colour) return seen ? "seen where colour shows nothing" : "not seen";
  // A space may stand in for the character, as when a full block is drawn as a reversed space. The
  // next test withdraws that where colour would show the character against its background.
  if (shown.glyph != glyph && shown.glyph != " ") return "another character";
  if (strokes && background && fg != bg && shown.glyph != glyph) return "the glyph lost";
  // Bold is permitted for foregrounds 9 to 15 but not demanded.
  if (shown.bold && !((attribute & 8) && fg != 8)) return "bold without a bright colour";
  return {};
}

}  // namespace snug::testing
