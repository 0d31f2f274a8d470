// The presenter's replay (see fuzz_replay.h).
#include <algorithm>
#include <string>

#include "platform/cp437.h"
#include "platform/presenter.h"
#include "support/fuzz_replay.h"
#include "support/model_terminal.h"

namespace snug::fuzzing {

namespace {

using platform::screen_columns;
using snug::testing::ModelTerminal;

// The PC's colour numbers in ANSI order: PC 1 is blue, ANSI 4.
constexpr int ansi_of_pc[8] = {0, 4, 2, 6, 1, 5, 3, 7};

// Hands out the input one byte at a time. Past the end next() returns 0 and at_ stays put, so a
// step that the input cuts short is completed with zeros instead of reading out of range.
class PresenterInput {
 public:
  explicit PresenterInput(std::string_view bytes) : bytes_(bytes) {}
  bool done() const { return at_ >= bytes_.size(); }
  uint8_t next() { return done() ? 0 : uint8_t(bytes_[at_++]); }

 private:
  std::string_view bytes_;
  size_t at_ = 0;
};

// What the terminal must show for a cell: in colour its glyph and its two colours; without colour
// what monochrome_fault asks.
void compare(const ModelTerminal& terminal, const platform::ScreenCells& cells,
             platform::Shading shading, int rows, Faults& faults) {
  // The walk ends at the first cell that differs, so one bad update gives one fault rather than
  // one per cell. Rows beyond the current height are not compared, as the terminal has no such
  // row.
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= screen_columns; ++column) {
      const size_t at = platform::cell_offset(column, row);
      const uint8_t attribute = cells[at + 1];
      const ModelTerminal::Cell& shown = terminal.at(column, row);
      const auto where = [&] {
        return " at column " + std::to_string(column) + ", row " + std::to_string(row);
      };
      if (shading == platform::Shading::monochrome) {
        const std::string fault = monochrome_fault(shown, cells[at], attribute);
        if (!fault.empty()) {
          faults.push_back("without colour, " + fault + where());
          return;
        }
        continue;
      }
      std::string glyph;
      platform::append_cp437_glyph(glyph, cells[at]);
      if (shown.glyph != glyph) {
        faults.push_back("the terminal shows another character" + where());
        return;
      }
      // Bits 0 to 3 are the foreground and bits 4 to 6 the background; bit 7 plays no part.
      // Attribute 0x1E gives fg 14 and bg 1, so the terminal must show 90 + 3 = 93 on 40 + 4 = 44.
      // Brightness comes from the 90s alone, which is why bold counts as a fault below.
      const int fg = attribute & 0x0F, bg = (attribute >> 4) & 0x07;
      const int want_fg = fg < 8 ? 30 + ansi_of_pc[fg] : 90 + ansi_of_pc[fg - 8];
      if (shown.fg != want_fg || shown.bg != 40 + ansi_of_pc[bg] || shown.bold || shown.underline ||
          shown.reverse) {
        faults.push_back("the terminal shows other colours" + where());
        return;
      }
    }
}

}  // namespace

// The presenter and the model terminal both live through all steps, so each update is judged on
// top of what the earlier ones left on the screen. The loop ends with the first step that gives a
// fault.
PresentOutcome replay_presenter(std::string_view bytes) {
  PresentOutcome outcome;
  PresenterInput input(bytes);
  const uint8_t settings = input.next();
  const auto shading = (settings & 1) ? platform::Shading::monochrome : platform::Shading::colour;
  int rows = (settings & 2) ? 24 : 25;
  platform::Presenter presenter(shading, rows);
  ModelTerminal terminal(rows);
  platform::ScreenCells cells{};

  while (!input.done() && outcome.faults.empty()) {
    const uint8_t step = input.next();
    if (step == 0xFF) {
      // Only the presenter is told. The model terminal keeps its cells, and the next update must
      // still end with the right picture.
      presenter.forget();
      continue;
    }
    if (step == 0xFE) {
      rows = rows == 25 ? 24 : 25;
      // Both sides need the same height: a presenter still drawing 25 rows on a terminal of 24
      // would be reported for moving off the screen.
      presenter.set_rows(rows);
      terminal.set_rows(rows);
      continue;
    }
    for (int k = 0; k < step % 16; ++k) {
      // The index counts cells of two bytes each, so the modulo keeps index * 2 + 1 at 3999 or
      // less.
      const size_t index = ((size_t(input.next()) << 8) | input.next()) % 2000;
      cells[index * 2] = input.next();
      cells[index * 2 + 1] = input.next();
    }
    const int column = input.next() % 82, row = input.next() % 27;
    const std::string out = presenter.update(cells, column, row);
    outcome.bytes += out.size();
    ++outcome.updates;
    terminal.write(out);
    // Checked before the comparison, because output that broke the vocabulary may have left the
    // screen half drawn, and differing cells would only repeat that fault.
    if (!terminal.faults().empty()) {
      outcome.faults = terminal.faults();
      break;
    }
    compare(terminal, cells, shading, rows, outcome.faults);
    // A position off the screen must land on the nearest edge: column 0 is expected at 1, and row
    // 26 on a 24-row terminal at 24.
    const int want_column = std::clamp(column, 1, screen_columns);
    const int want_row = std::clamp(row, 1, rows);
    if (terminal.column() != want_column || terminal.row() != want_row)
      outcome.faults.push_back("the cursor is not where it was asked for");
    if (!terminal.cursor_visible()) outcome.faults.push_back("the cursor was left hidden");
  }
  return outcome;
}

}  // namespace snug::fuzzing
