#include "platform/presenter.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"
#include "support/model_terminal.h"

namespace snug::platform {
namespace {

using snug::testing::ModelTerminal;

// The PC colours as terminals number them, written out independently of the presenter.
constexpr int fg_sgr[16] = {30, 34, 32, 36, 31, 35, 33, 37, 90, 94, 92, 96, 91, 95, 93, 97};
constexpr int bg_sgr[8] = {40, 44, 42, 46, 41, 45, 43, 47};

std::string glyph_of(uint8_t code) {
  std::string out;
  append_cp437_glyph(out, code);
  return out;
}

// Checks that the model terminal shows `cells` as the shading says, with the cursor in place.
void expect_shows(const ModelTerminal& term, const ScreenCells& cells, Shading shading, int rows,
                  int cursor_column, int cursor_row) {
  ASSERT_TRUE(term.faults().empty()) << term.faults().front();
  for (int row = 1; row <= rows; ++row)
    for (int column = 1; column <= 80; ++column) {
      const uint8_t character = cells[cell_offset(column, row)];
      const uint8_t attribute = cells[cell_offset(column, row) + 1];
      const ModelTerminal::Cell& shown = term.at(column, row);
      const std::string where = "column " + std::to_string(column) + " row " + std::to_string(row);
      if (shading == Shading::colour) {
        ASSERT_EQ(shown.glyph, glyph_of(character)) << where;
        ASSERT_EQ(shown.fg, fg_sgr[attribute & 15]) << where;
        ASSERT_EQ(shown.bg, bg_sgr[(attribute >> 4) & 7]) << where;
        ASSERT_FALSE(shown.bold || shown.underline || shown.reverse) << where;
      } else {
        ASSERT_EQ(snug::testing::monochrome_fault(shown, character, attribute), "")
            << where << " character " << int(character) << " attribute " << int(attribute);
      }
    }
  EXPECT_EQ(term.column(), cursor_column);
  EXPECT_EQ(term.row(), cursor_row);
  EXPECT_TRUE(term.cursor_visible());
}

ScreenCells blank_screen(uint8_t attribute = 0x07) {
  ScreenCells cells;
  for (size_t i = 0; i < cells.size(); i += 2) {
    cells[i] = ' ';
    cells[i + 1] = attribute;
  }
  return cells;
}

void set(ScreenCells& cells, int column, int row, uint8_t character, uint8_t attribute = 0x07) {
  cells[cell_offset(column, row)] = character;
  cells[cell_offset(column, row) + 1] = attribute;
}

// A presenter that has drawn a blank light-grey screen, its cursor at (column, row).
struct Drawn {
  explicit Drawn(int column = 1, int row = 1, Shading shading = Shading::colour, int rows = 25)
      : presenter(shading, rows), cells(blank_screen()) {
    presenter.redraw(cells, column, row);
  }
  Presenter presenter;
  ScreenCells cells;
};

TEST(Presenter, CharacterTypedAtTheCursorIsOneByte) {
  Drawn d(48, 2);
  set(d.cells, 48, 2, 'R');
  EXPECT_EQ(d.presenter.update(d.cells, 49, 2), "R");
  set(d.cells, 49, 2, 'u');
  EXPECT_EQ(d.presenter.update(d.cells, 50, 2), "u");
}

TEST(Presenter, BoxGlyphTypedAtTheCursorIsItsUtf8Only) {
  Drawn d(10, 3);
  set(d.cells, 10, 3, 0xC4);
  EXPECT_EQ(d.presenter.update(d.cells, 11, 3), "\xe2\x94\x80");
}

TEST(Presenter, NothingChangedWritesNothing) {
  Drawn d(5, 5);
  EXPECT_EQ(d.presenter.update(d.cells, 5, 5), "");
}

TEST(Presenter, CursorMoveAloneNeedsNoHiding) {
  struct Case {
    int column, row;
    std::string bytes;
  };
  // From (40, 12): the shortest of the absolute and the relative moves.
  const Case cases[] = {
      {41, 12, "\x1b[C"},      {39, 12, "\x1b[D"},  {45, 12, "\x1b[5C"}, {30, 12, "\x1b[10D"},
      {40, 11, "\x1b[A"},      {40, 15, "\x1b[3B"}, {1, 1, "\x1b[H"},    {1, 18, "\x1b[18H"},
      {48, 15, "\x1b[15;48H"}, {40, 1, "\x1b[11A"}, {2, 12, "\x1b[38D"}, {2, 11, "\x1b[11;2H"},
      {80, 25, "\x1b[25;80H"},
  };
  for (const Case& c : cases) {
    Drawn d(40, 12);
    EXPECT_EQ(d.presenter.update(d.cells, c.column, c.row), c.bytes) << c.column << "," << c.row;
  }
}

TEST(Presenter, ColourChangesOnlyWhatDiffers) {
  struct Case {
    uint8_t attribute;
    std::string bytes;
  };
  const Case cases[] = {
      {0x07, "A"},
      {0x0F, "\x1b[97mA"},
      {0x08, "\x1b[90mA"},
      {0x06, "\x1b[33mA"},
      {0x01, "\x1b[34mA"},
      {0x04, "\x1b[31mA"},
      {0x0E, "\x1b[93mA"},
      {0x17, "\x1b[44mA"},
      {0x67, "\x1b[43mA"},
      {0x61, "\x1b[34;43mA"},
      {0x70, "\x1b[30;47mA"},
      {0x87, "A"},  // the blink bit is not shown
  };
  for (const Case& c : cases) {
    Drawn d(3, 3);
    set(d.cells, 3, 3, 'A', c.attribute);
    EXPECT_EQ(d.presenter.update(d.cells, 4, 3), c.bytes) << std::hex << int(c.attribute);
  }
}

TEST(Presenter, EveryColourIsSetExplicitly) {
  for (int attribute = 0; attribute < 128; ++attribute) {
    Drawn d;
    ModelTerminal term;
    term.write(d.presenter.redraw(d.cells, 1, 1));
    set(d.cells, 20, 7, 'x', uint8_t(attribute));
    term.write(d.presenter.update(d.cells, 1, 1));
    expect_shows(term, d.cells, Shading::colour, 25, 1, 1);
  }
}

TEST(Presenter, MonochromeKeepsEveryCellThatColourShows) {
  struct Case {
    uint8_t character, attribute;
    std::string bytes;
  };
  const Case cases[] = {
      {'A', 0x07, "A"},           // normal
      {'A', 0x0F, "\x1b[0;1mA"},  // bright: bold
      {'A', 0x08, "A"},           // dark grey: normal, as visible as light grey
      {'A', 0x70, "\x1b[0;7mA"},  // dark on light: reverse
      {'A', 0x78, "\x1b[0;7mA"},
      {'A', 0x61, "\x1b[0;7mA"},  // Rufus's eyes, blue on his brown face
      {'A', 0x60, "\x1b[0;7mA"},  // his nose, black on brown
      {'A', 0x68, "\x1b[0;7mA"},  // the outline of his face, dark grey on brown
      {'A', 0x67, "A"},           // light grey on brown: the lighter is the text
      {'A', 0x6E, "\x1b[0;1mA"},
      {'A', 0x01, "\x1b[0;4mA"},  // blue on black: underline
      {'A', 0x09, "\x1b[0;1;4mA"},
      {'A', 0x00, " "},           // black on black shows nothing
      {'A', 0x77, "\x1b[0;7m "},  // a glyph in its background's colour: a lit cell
      {' ', 0x60, "\x1b[0;7m "},  // his brown face: a space on brown
      {' ', 0x0F, " "},
      {' ', 0x01, " "},              // an underlined space would show where colour does not
      {0xDB, 0x06, "\xe2\x96\x88"},  // a full block shows its foreground only
      {0xDB, 0x60, " "},
  };
  for (const Case& c : cases) {
    Drawn d(3, 3, Shading::monochrome);
    set(d.cells, 3, 3, c.character, c.attribute);
    EXPECT_EQ(d.presenter.update(d.cells, 4, 3), c.bytes)
        << std::hex << int(c.character) << " " << int(c.attribute);
  }
}

TEST(Presenter, JumpToAnotherCellHidesTheCursorAndReturns) {
  // Rufus blinks while the cursor stands in his window.
  Drawn d(50, 4);
  set(d.cells, 32, 5, ' ', 0x61);
  EXPECT_EQ(d.presenter.update(d.cells, 50, 4),
            "\x1b[?25l\x1b[5;32H\x1b[34;43m \x1b[4;50H\x1b[?25h");
}

TEST(Presenter, GapIsWrittenOverOnlyWhenThatIsShorterThanAJump) {
  struct Case {
    int gap;  // unchanged cells between two changed ones
    std::string bytes;
  };
  const Case cases[] = {
      {1, "a b"},
      {2, "a  b"},
      {3, "a   b"},
      {4, "\x1b[?25la\x1b[4Cb\x1b[?25h"},  // four blanks cost as much as the jump
      {7, "\x1b[?25la\x1b[7Cb\x1b[?25h"},
      {19, "\x1b[?25la\x1b[19Cb\x1b[?25h"},
  };
  for (const Case& c : cases) {
    Drawn d(10, 2);
    set(d.cells, 10, 2, 'a');
    set(d.cells, 11 + c.gap, 2, 'b');
    EXPECT_EQ(d.presenter.update(d.cells, 12 + c.gap, 2), c.bytes) << "gap " << c.gap;
  }
}

TEST(Presenter, GapInAnotherColourIsWrittenOverWhenThatIsShorter) {
  Drawn d(10, 2);
  set(d.cells, 11, 2, ' ', 0x4F);
  d.presenter.update(d.cells, 10, 2);  // the terminal shows it; the pen is now 0x4F
  set(d.cells, 10, 2, 'a', 0x4F);
  set(d.cells, 12, 2, 'c', 0x4F);
  // Writing over the red cell costs one byte; a move costs three.
  EXPECT_EQ(d.presenter.update(d.cells, 13, 2), "a c");
}

TEST(Presenter, WriteInTheLastColumnIsFollowedByAnExplicitMove) {
  Drawn d(80, 1);
  set(d.cells, 80, 1, 'X');
  EXPECT_EQ(d.presenter.update(d.cells, 80, 1), "\x1b[?25lX\x1b[1;80H\x1b[?25h");
}

TEST(Presenter, RedrawClearsAndDrawsEveryCell) {
  Presenter presenter(Shading::colour, 25);
  const ScreenCells cells = blank_screen();
  const std::string bytes = presenter.redraw(cells, 1, 18);
  const std::string start = "\x1b[?25l\x1b[0m\x1b[2J\x1b[H\x1b[0;37;40m";
  EXPECT_EQ(bytes.substr(0, start.size()), start);
  EXPECT_EQ(bytes.substr(bytes.size() - 11), "\x1b[18H\x1b[?25h");
  // 2000 blanks, one colour setting and a move to the start of each row after the first.
  ModelTerminal term;
  term.write(bytes);
  expect_shows(term, cells, Shading::colour, 25, 1, 18);
  EXPECT_LT(bytes.size(), 2000u + 25 * 8 + 40);
}

TEST(Presenter, ForgetMakesTheNextUpdateARedraw) {
  Drawn d(5, 5);
  d.presenter.forget();
  EXPECT_EQ(d.presenter.update(d.cells, 5, 5).substr(0, 14), "\x1b[?25l\x1b[0m\x1b[2J");
}

TEST(Presenter, TwentyFourRowTerminalLeavesTheLastRowOut) {
  Drawn d(1, 24, Shading::colour, 24);
  set(d.cells, 10, 25, 'z');
  EXPECT_EQ(d.presenter.update(d.cells, 1, 24), "");
  // A cursor on row 25 stands on the last row shown.
  EXPECT_EQ(d.presenter.update(d.cells, 1, 25), "");
  EXPECT_EQ(d.presenter.update(d.cells, 5, 25), "\x1b[4C");
  Presenter presenter(Shading::colour, 24);
  const std::string bytes = presenter.redraw(d.cells, 1, 1);
  EXPECT_EQ(bytes.find("\x1b[25"), std::string::npos);
}

TEST(Presenter, ArbitraryScreensAreShownExactlyWithNoStrayControlBytes) {
  // Pseudo-random screens and partial changes, in both shadings and both heights: the model
  // terminal must end up showing every cell, and must never see a byte outside the vocabulary.
  uint32_t s = 2024;
  auto next = [&s](uint32_t n) {
    s = s * 1664525u + 1013904223u;
    return (s >> 8) % n;
  };
  for (Shading shading : {Shading::colour, Shading::monochrome}) {
    for (int rows : {25, 24}) {
      Presenter presenter(shading, rows);
      ModelTerminal term(rows);
      ScreenCells cells;
      for (uint8_t& byte : cells) byte = uint8_t(next(256));
      int column = 1 + int(next(80)), row = 1 + int(next(rows));
      term.write(presenter.redraw(cells, column, row));
      expect_shows(term, cells, shading, rows, column, row);
      for (int round = 0; round < 300; ++round) {
        const int changes = int(next(4) == 0 ? next(400) : next(6));
        for (int i = 0; i < changes; ++i) {
          const size_t at = cell_offset(1 + int(next(80)), 1 + int(next(25)));
          cells[at] = uint8_t(next(256));
          cells[at + 1] = uint8_t(next(4) == 0 ? next(256) : 0x07);
        }
        column = 1 + int(next(80));
        row = 1 + int(next(rows));
        term.write(presenter.update(cells, column, row));
        expect_shows(term, cells, shading, rows, column, row);
        if (::testing::Test::HasFatalFailure()) return;
      }
    }
  }
}

}  // namespace
}  // namespace snug::platform
