#include "platform/presenter.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace snug::platform {
namespace {

// A strict model of a terminal with autowrap off that understands only the presenter's escape
// vocabulary. Anything else (an unknown sequence, a control byte, a default colour, a write right
// after column 80 without a move) is recorded as an error.
class ModelTerminal {
 public:
  struct Cell {
    std::string glyph = " ";
    int fg = -1, bg = -1;  // SGR colour numbers; -1: the terminal's default
    bool bold = false, underline = false, reverse = false;
  };

  void write(const std::string& bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
      const unsigned char b = bytes[i];
      if (b == 0x1B) {
        i = sequence(bytes, i);
      } else if (b < 0x20 || b == 0x7F) {
        fail("control byte " + std::to_string(b));
        ++i;
      } else {
        size_t length = b < 0x80 ? 1 : b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
        put(bytes.substr(i, length));
        i += length;
      }
    }
  }

  const Cell& at(int column, int row) const { return cells_[(row - 1) * 80 + (column - 1)]; }
  int column = 0, row = 0;  // 0: the cursor's place is not defined
  bool cursor_visible = true;
  std::vector<std::string> errors;

 private:
  void fail(const std::string& what) { errors.push_back(what); }

  void put(const std::string& glyph) {
    if (column == 0 || row == 0) return fail("write with the cursor's place undefined");
    Cell& cell = cells_[(row - 1) * 80 + (column - 1)];
    cell = pen_;
    cell.glyph = glyph;
    if (column < 80)
      ++column;
    else
      column = row = 0;  // terminals differ here, so nothing may rely on it
  }

  size_t sequence(const std::string& bytes, size_t i) {
    if (i + 1 >= bytes.size() || bytes[i + 1] != '[') {
      fail("ESC not followed by [");
      return i + 1;
    }
    size_t j = i + 2;
    std::string parameters;
    while (j < bytes.size() &&
           ((bytes[j] >= '0' && bytes[j] <= '9') || bytes[j] == ';' || bytes[j] == '?'))
      parameters += bytes[j++];
    if (j >= bytes.size()) {
      fail("unfinished sequence");
      return j;
    }
    act(parameters, bytes[j]);
    return j + 1;
  }

  static std::vector<int> numbers(const std::string& parameters) {
    std::vector<int> out;
    if (parameters.empty()) return out;
    size_t start = 0;
    while (true) {
      const size_t semicolon = parameters.find(';', start);
      const std::string part = parameters.substr(start, semicolon - start);
      out.push_back(part.empty() ? -1 : std::stoi(part));
      if (semicolon == std::string::npos) break;
      start = semicolon + 1;
    }
    return out;
  }

  void act(const std::string& parameters, char final_byte) {
    if (parameters == "?25" && (final_byte == 'l' || final_byte == 'h')) {
      cursor_visible = final_byte == 'h';
      return;
    }
    if (!parameters.empty() && parameters[0] == '?') return fail("private sequence " + parameters);
    const std::vector<int> n = numbers(parameters);
    const int count = n.empty() ? 1 : n[0];
    switch (final_byte) {
      case 'H':
        row = n.empty() ? 1 : n[0];
        column = n.size() < 2 ? 1 : n[1];
        if (row < 1 || row > 25 || column < 1 || column > 80) fail("cursor off the screen");
        return;
      case 'A':
      case 'B':
      case 'C':
      case 'D':
        if (column == 0) return fail("relative move from an undefined place");
        if (count < 2 && !n.empty()) fail("explicit count of one");
        if (final_byte == 'A') row -= count;
        if (final_byte == 'B') row += count;
        if (final_byte == 'C') column += count;
        if (final_byte == 'D') column -= count;
        if (row < 1 || row > 25 || column < 1 || column > 80) fail("cursor off the screen");
        return;
      case 'J':
        if (n != std::vector<int>{2}) return fail("partial clear");
        for (Cell& cell : cells_) cell = Cell{" ", pen_.fg, pen_.bg};
        return;
      case 'm':
        for (int p : n.empty() ? std::vector<int>{0} : n) sgr(p);
        return;
      default:
        fail(std::string("unknown final ") + final_byte);
    }
  }

  void sgr(int p) {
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
      fail("SGR " + std::to_string(p));  // 39 and 49 among them: colours are always explicit
    }
  }

  std::array<Cell, 80 * 25> cells_;
  Cell pen_;
};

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
  ASSERT_TRUE(term.errors.empty()) << term.errors.front();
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
        const int fg = attribute & 7, bg = (attribute >> 4) & 7;
        const bool blank = fg == 0 && bg == 0;
        ASSERT_EQ(shown.glyph, blank ? " " : glyph_of(character)) << where;
        ASSERT_EQ(shown.fg, -1) << where;
        ASSERT_EQ(shown.bg, -1) << where;
        ASSERT_EQ(shown.reverse, fg == 0 && bg == 7) << where;
        ASSERT_EQ(shown.underline, fg == 1 && bg == 0) << where;
        if (!blank) {
          ASSERT_EQ(shown.bold, (attribute & 8) != 0) << where;
        }
      }
    }
  EXPECT_EQ(term.column, cursor_column);
  EXPECT_EQ(term.row, cursor_row);
  EXPECT_TRUE(term.cursor_visible);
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

TEST(Presenter, MonochromeLooksAsTheMonochromeAdapterShowsThem) {
  struct Case {
    uint8_t attribute;
    std::string bytes;
  };
  const Case cases[] = {
      {0x07, "A"},             // normal
      {0x0F, "\x1b[0;1mA"},    // bright
      {0x70, "\x1b[0;7mA"},    // reverse
      {0x78, "\x1b[0;1;7mA"},  // bright reverse
      {0x01, "\x1b[0;4mA"},    // underline
      {0x09, "\x1b[0;1;4mA"},  // bright underline
      {0x00, " "},             // not displayed
      {0x08, " "},             // not displayed either
      {0x77, "A"},             // light on light: normal
      {0x61, "A"},             // blue on brown: normal
      {0x60, "A"},             // black on brown: normal
      {0x06, "A"},             // any other colour: normal
      {0x6E, "\x1b[0;1mA"},
  };
  for (const Case& c : cases) {
    Drawn d(3, 3, Shading::monochrome);
    set(d.cells, 3, 3, 'A', c.attribute);
    EXPECT_EQ(d.presenter.update(d.cells, 4, 3), c.bytes) << std::hex << int(c.attribute);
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
      ModelTerminal term;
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
