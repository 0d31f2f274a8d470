// The model terminal that reads the presenter's output back: it must follow the whole escape
// vocabulary, and report every byte sequence outside it, or the tests built on it prove nothing.
#include "support/model_terminal.h"

#include <gtest/gtest.h>

#include <string>

namespace snug::testing {
namespace {

TEST(ModelTerminal, FollowsTheWholeVocabulary) {
  ModelTerminal term;
  term.write(
      "\x1b[?25l\x1b[0m\x1b[2J\x1b[H\x1b[0;37;40mA\x1b[3;5H\x1b[94;41mB\x1b[C\x1b[0;1;4;7mC"
      "\x1b[3DD\x1b[2BE\x1b[A\x1b[32m\x1b[46m\xe2\x94\x80");
  ASSERT_TRUE(term.faults().empty()) << term.faults().front();
  const ModelTerminal::Cell& a = term.at(1, 1);
  EXPECT_EQ(a.glyph, "A");
  EXPECT_EQ(a.fg, 37);
  EXPECT_EQ(a.bg, 40);
  EXPECT_FALSE(a.bold || a.underline || a.reverse);
  const ModelTerminal::Cell& d = term.at(5, 3);  // written over B
  EXPECT_EQ(d.glyph, "D");
  EXPECT_EQ(d.fg, -1);
  EXPECT_EQ(d.bg, -1);
  EXPECT_TRUE(d.bold && d.underline && d.reverse);
  EXPECT_EQ(term.at(7, 3).glyph, "C");
  EXPECT_EQ(term.at(6, 5).glyph, "E");
  const ModelTerminal::Cell& line = term.at(7, 4);
  EXPECT_EQ(line.glyph, "\xe2\x94\x80");
  EXPECT_EQ(line.fg, 32);
  EXPECT_EQ(line.bg, 46);
  EXPECT_TRUE(line.bold);
  EXPECT_EQ(term.at(2, 1).glyph, "");  // cleared and never written since
  EXPECT_EQ(term.column(), 8);
  EXPECT_EQ(term.row(), 4);
  EXPECT_FALSE(term.cursor_visible());
  term.write("\x1b[?25h");
  EXPECT_TRUE(term.cursor_visible());
}

TEST(ModelTerminal, ClearingForgetsWhatWasWritten) {
  ModelTerminal term;
  term.write("\x1b[4;4HX\x1b[2J");
  ASSERT_TRUE(term.faults().empty()) << term.faults().front();
  EXPECT_EQ(term.at(4, 4).glyph, "");
  EXPECT_EQ(term.column(), 5);  // the cursor stays where it was
  EXPECT_EQ(term.row(), 4);
}

TEST(ModelTerminal, AfterTheLastColumnTheCursorIsUnknown) {
  ModelTerminal term;
  term.write("\x1b[2;80HX");
  ASSERT_TRUE(term.faults().empty()) << term.faults().front();
  EXPECT_EQ(term.at(80, 2).glyph, "X");
  EXPECT_FALSE(term.cursor_known());
  term.write("Y");
  EXPECT_FALSE(term.faults().empty());
}

TEST(ModelTerminal, NothingMayBeWrittenOrMovedFromAnUnknownPlace) {
  for (const std::string bytes : {"A", "\x1b[C", "\x1b[2D", "\x1b[A", "\x1b[5B"}) {
    ModelTerminal term;
    term.write(bytes);
    EXPECT_FALSE(term.faults().empty()) << bytes;
  }
}

TEST(ModelTerminal, ReportsEverythingOutsideTheVocabulary) {
  // Each after a move to row 5, column 5, which is in the vocabulary.
  const std::string outside[] = {
      // raw control bytes
      "\x07", "\x7f", "\r",
      // an ESC that begins no CSI sequence, or one cut short
      "\x1b(B", "\x1b", "\x1b[", "\x1b[12", "\x1b[?25",
      // sequences and private modes the presenter never sends
      "\x1b[K", "\x1b[2K", "\x1b[5;5f", "\x1b[?1049h", "\x1b[?7l", "\x1b[2?5J",
      // renditions outside the vocabulary: default colours, 256 colours, dim, blink, empty
      // parameters, a leading zero
      "\x1b[39m", "\x1b[49m", "\x1b[38;5;1m", "\x1b[48;5;1m", "\x1b[2m", "\x1b[5m", "\x1b[;1m",
      "\x1b[0;;1m", "\x1b[01m",
      // relative moves written longer than needed, or off the screen
      "\x1b[1C", "\x1b[0C", "\x1b[02C", "\x1b[2;3C", "\x1b[;C", "\x1b[1A", "\x1b[5A", "\x1b[76C",
      "\x1b[5D", "\x1b[21B",
      // erases other than the whole screen
      "\x1b[J", "\x1b[0J", "\x1b[3J",
      // cursor positions written longer than needed, with zero or empty numbers, off the screen
      "\x1b[1;1H", "\x1b[3;1H", "\x1b[1H", "\x1b[0H", "\x1b[0;5H", "\x1b[;5H", "\x1b[5;H",
      "\x1b[26H", "\x1b[1;81H", "\x1b[1;2;3H", "\x1b[05;5H",
      // bytes that are no UTF-8 character
      "\xff", "\x80", "\xc3(", "\xe2\x94", "\xf8\x88\x80\x80\x80"};
  for (const std::string& bytes : outside) {
    ModelTerminal term;
    term.write("\x1b[5;5H");
    ASSERT_TRUE(term.faults().empty());
    term.write(bytes);
    EXPECT_FALSE(term.faults().empty()) << "not reported: " << ::testing::PrintToString(bytes);
  }
}

TEST(ModelTerminal, ARowBelowTheTerminalIsOffTheScreen) {
  ModelTerminal short_term(24);
  short_term.write("\x1b[25H");
  EXPECT_FALSE(short_term.faults().empty());
  ModelTerminal tall_term(25);
  tall_term.write("\x1b[25H");
  EXPECT_TRUE(tall_term.faults().empty());
  tall_term.set_rows(24);
  tall_term.write("\x1b[B");  // from row 25 ... nowhere to go on 24 rows
  EXPECT_FALSE(tall_term.faults().empty());
}

TEST(ModelTerminal, StopsReadingAfterManyFaults) {
  ModelTerminal term;
  term.write(std::string(100, '\x07'));
  EXPECT_EQ(term.faults().size(), ModelTerminal::most_faults);
}

}  // namespace
}  // namespace snug::testing
