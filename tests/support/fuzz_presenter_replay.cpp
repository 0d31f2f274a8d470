// The presenter's replay (see fuzz_replay.h).
#include <algorithm>
#include <array>
#include <string>

#include "platform/cp437.h"
#include "platform/presenter.h"
#include "support/fuzz_replay.h"

namespace snug::fuzzing {

namespace {

using platform::screen_columns;
using platform::screen_rows;

// The PC's colour numbers in ANSI order: PC 1 is blue, ANSI 4.
constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// A terminal that knows only what the presenter may send, with autowrap off: after a glyph in
// the last column the cursor's place is unknown, as it differs between real terminals.
class VocabularyTerminal {
 public:
  explicit VocabularyTerminal(Faults& faults) : faults_(faults) {}

  void write(std::string_view out) {
    for (size_t i = 0; i < out.size() && faults_.size() < 20;) {
      const uint8_t byte = uint8_t(out[i]);
      if (byte == 0x1B) {
        i = sequence(out, i);
      } else if (byte < 0x20 || byte == 0x7F) {
        fault("a raw control byte " + std::to_string(byte));
        ++i;
      } else {
        i = glyph(out, i);
      }
    }
  }

  struct Cell {
    std::array<char, 4> bytes{};  // the glyph's UTF-8 bytes
    uint8_t length = 0;           // 0: never written since the last clear
    std::string_view glyph() const { return std::string_view(bytes.data(), length); }
    int fg = -1, bg = -1;
    bool bold = false, underline = false, reverse = false;
  };
  const Cell& cell(int column, int row) const { return cells_[size_t((row - 1) * 80 + column - 1)]; }
  bool cursor_known() const { return column_ > 0; }
  int column() const { return column_; }
  int row() const { return row_; }
  bool cursor_hidden() const { return hidden_; }
  void set_rows(int rows) { rows_ = rows; }

 private:
  void fault(std::string what) { faults_.push_back(std::move(what)); }

  size_t sequence(std::string_view out, size_t i) {
    if (i + 1 >= out.size() || out[i + 1] != '[') {
      fault("an ESC that begins no CSI sequence");
      return i + 1;
    }
    size_t end = i + 2;
    while (end < out.size() && ((out[end] >= '0' && out[end] <= '9') || out[end] == ';' ||
                                out[end] == '?'))
      ++end;
    if (end >= out.size()) {
      fault("a CSI sequence cut short");
      return end;
    }
    const std::string parameters(out.substr(i + 2, end - i - 2));
    act(parameters, out[end]);
    return end + 1;
  }

  static std::vector<int> numbers(const std::string& parameters) {
    std::vector<int> list{0};
    for (char c : parameters) {
      if (c == ';')
        list.push_back(0);
      else
        list.back() = std::min(list.back() * 10 + (c - '0'), 100000);
    }
    return list;
  }

  void act(const std::string& parameters, char final_byte) {
    if (parameters == "?25" && (final_byte == 'l' || final_byte == 'h')) {
      hidden_ = final_byte == 'l';
      return;
    }
    if (parameters.find('?') != std::string::npos) {
      fault("a private sequence outside the vocabulary: ?" + parameters + final_byte);
      return;
    }
    const std::vector<int> n = numbers(parameters);
    switch (final_byte) {
      case 'H': {
        const int row = n[0] ? n[0] : 1, column = n.size() > 1 && n[1] ? n[1] : 1;
        if (n.size() > 2 || row > rows_ || column > screen_columns)
          fault("a cursor position off the screen: " + parameters);
        row_ = row;
        column_ = column;
        return;
      }
      case 'A': case 'B': case 'C': case 'D': {
        if (!cursor_known()) fault("a relative move from an unknown cursor position");
        if (n.size() > 1 || parameters == "1" || parameters == "0")
          fault("a relative move written longer than needed: " + parameters + final_byte);
        const int steps = n[0] ? n[0] : 1;
        if (final_byte == 'A') row_ -= steps;
        if (final_byte == 'B') row_ += steps;
        if (final_byte == 'C') column_ += steps;
        if (final_byte == 'D') column_ -= steps;
        if (row_ < 1 || row_ > rows_ || column_ < 1 || column_ > screen_columns)
          fault("a relative move off the screen");
        return;
      }
      case 'J':
        if (parameters != "2") fault("an erase other than the whole screen: " + parameters);
        cells_.fill(Cell{});
        return;
      case 'm':
        for (int p : n) rendition(p);
        return;
      default:
        fault(std::string("a sequence outside the vocabulary, final byte ") + final_byte);
    }
  }

  void rendition(int p) {
    if (p == 0) {
      pen_ = Cell{};
    } else if (p == 1) {
      pen_.bold = true;
    } else if (p == 4) {
      pen_.underline = true;
    } else if (p == 7) {
      pen_.reverse = true;
    } else if (p >= 30 && p <= 37) {
      pen_.fg = p - 30;
    } else if (p >= 90 && p <= 97) {
      pen_.fg = p - 90 + 8;
    } else if (p >= 40 && p <= 47) {
      pen_.bg = p - 40;
    } else {
      fault("a rendition outside the vocabulary: " + std::to_string(p));
    }
  }

  size_t glyph(std::string_view out, size_t i) {
    const uint8_t lead = uint8_t(out[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
    if (length == 0 || i + length > out.size()) {
      fault("bytes that are no UTF-8 character");
      return i + 1;
    }
    for (size_t k = 1; k < length; ++k)
      if ((uint8_t(out[i + k]) & 0xC0) != 0x80) {
        fault("bytes that are no UTF-8 character");
        return i + 1;
      }
    if (!cursor_known()) {
      fault("a glyph written where the cursor's place is unknown");
    } else {
      Cell written = pen_;
      std::copy_n(out.data() + i, length, written.bytes.data());
      written.length = uint8_t(length);
      cells_[size_t((row_ - 1) * 80 + column_ - 1)] = written;
      if (column_ < screen_columns)
        ++column_;
      else
        column_ = row_ = 0;
    }
    return i + length;
  }

  Faults& faults_;
  std::array<Cell, size_t(screen_columns) * screen_rows> cells_{};
  Cell pen_;
  int rows_ = screen_rows;
  int column_ = 0, row_ = 0;  // 0: unknown
  bool hidden_ = false;
};

class PresenterInput {
 public:
  explicit PresenterInput(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  uint8_t next() { return done() ? 0 : uint8_t(bytes_[at_++]); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// What the terminal must show for a cell: its glyph, and in colour its two colours; in
// monochrome black on black is not displayed at all.
void compare(const VocabularyTerminal& terminal, const platform::ScreenCells& cells,
             platform::Shading shading, int rows, Faults& faults) {
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= screen_columns; ++column) {
      const size_t at = platform::cell_offset(column, row);
      const uint8_t attribute = cells[at + 1];
      const bool blank = shading == platform::Shading::monochrome && (attribute & 0x77) == 0;
      std::string glyph;
      platform::append_cp437_glyph(glyph, blank ? uint8_t(' ') : cells[at]);
      const auto& shown = terminal.cell(column, row);
      const auto where = [&] {
        return " at column " + std::to_string(column) + ", row " + std::to_string(row);
      };
      if (shown.glyph() != glyph) {
        faults.push_back("the terminal shows another character" + where());
        return;
      }
      if (shading == platform::Shading::colour) {
        const int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x07;
        const int want_fg = fg < 8 ? ansi_of_pc[fg] : 8 + ansi_of_pc[fg - 8];
        if (shown.fg != want_fg || shown.bg != ansi_of_pc[bg] || shown.bold || shown.underline ||
            shown.reverse) {
          faults.push_back("the terminal shows other colours" + where());
          return;
        }
      }
    }
}

}  // namespace

PresentOutcome replay_presenter(std::string_view bytes) {
  PresentOutcome outcome;
  PresenterInput input(bytes);
  const uint8_t settings = input.next();
  const auto shading =
      (settings & 1) ? platform::Shading::monochrome : platform::Shading::colour;
  int rows = (settings & 2) ? 24 : 25;
  platform::Presenter presenter(shading, rows);
  VocabularyTerminal terminal(outcome.faults);
  terminal.set_rows(rows);
  platform::ScreenCells cells{};

  while (!input.done() && outcome.faults.empty()) {
    const uint8_t step = input.next();
    if (step == 0xFF) {
      presenter.forget();
      continue;
    }
    if (step == 0xFE) {
      rows = rows == 25 ? 24 : 25;
      presenter.set_rows(rows);
      terminal.set_rows(rows);
      continue;
    }
    for (int k = 0; k < step % 16; ++k) {
      const size_t index = ((size_t(input.next()) << 8) | input.next()) % 2000;
      cells[index * 2] = input.next();
      cells[index * 2 + 1] = input.next();
    }
    const int column = input.next() % 82, row = input.next() % 27;
    const std::string out = presenter.update(cells, column, row);
    outcome.bytes += out.size();
    ++outcome.updates;
    terminal.write(out);
    if (!outcome.faults.empty()) break;
    compare(terminal, cells, shading, rows, outcome.faults);
    const int want_column = std::clamp(column, 1, screen_columns);
    const int want_row = std::clamp(row, 1, rows);
    if (terminal.column() != want_column || terminal.row() != want_row)
      outcome.faults.push_back("the cursor is not where it was asked for");
    if (terminal.cursor_hidden()) outcome.faults.push_back("the cursor was left hidden");
  }
  return outcome;
}

}  // namespace snug::fuzzing
