#include "console/edit_line.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/screen_chat_console.h"
#include "platform/headless_platform.h"

namespace snug::console {
namespace {

struct Editing : ::testing::Test {
  platform::HeadlessPlatform screen;
  platform::Console console{screen};
  Text buffer = " ";
  int16_t result = -1;

  void SetUp() override {
    console.window(user_window.left, user_window.top, user_window.right, user_window.bottom);
    console.clrscr();
  }
  // Queues keys: characters as themselves, and "<" ">" "^" "$" "~" for Left, Right, Home, End and
  // Delete; "\b" Backspace, "\r" Enter, "\x1b" Esc.
  void keys(const std::string& script) {
    for (char c : script) switch (c) {
        case '<':
          screen.press_extended(key_left);
          break;
        case '>':
          screen.press_extended(key_right);
          break;
        case '^':
          screen.press_extended(key_home);
          break;
        case '$':
          screen.press_extended(key_end);
          break;
        case '~':
          screen.press_extended(key_delete);
          break;
        default:
          screen.press(uint8_t(c));
      }
  }
  void edit(const std::string& script, uint16_t limit = 999) {
    keys(script);
    result = edit_line(console, buffer, limit);
  }
  std::string shown(int y = 1) {
    return screen.row_text(user_window.top + y - 1, user_window.left, user_window.right);
  }
  int cursor_x() const { return console.wherex(); }
};

TEST_F(Editing, KeysGiveTheLineTheUserMeant) {
  struct Case {
    std::string keys;
    std::string line;
  } cases[] = {
      {"\r", " "},             // Enter at once keeps the starting single space
      {"hi\r", "hi"},          // the h replaces the space
      {">hi\r", " hi"},        // Right first keeps it
      {"hello^J\r", "Jello"},  // Home then typing overwrites
      {"abc<<X\r", "aXc"},
      {"abc\b\r", "ab"},
      {"abc<\b\r", "ac"},
      {"abc^~\r", "bc"},    // Delete inside the line
      {"abc~\r", "abc"},    // Delete at the end does nothing
      {"^\b<\r", " "},      // Backspace and Left at the start do nothing
      {"ab>>>c\r", "abc"},  // Right stops at the end
      {"ab\t\x01"
       "c\r",
       "abc"},                 // other control keys do nothing
      {"abc<~~\r", "a"},       // Delete on the last character, twice
      {"x\xe9y\r", "x\xe9y"},  // code page 437 characters are kept
  };
  for (const auto& c : cases) {
    SetUp();
    buffer = " ";
    edit(c.keys);
    EXPECT_EQ(result, 13) << c.keys;
    EXPECT_EQ(buffer, c.line) << c.keys;
  }
}

TEST_F(Editing, EscEndsTheInputWithTheTextSoFar) {
  edit("dram\x1b");
  EXPECT_EQ(result, 27);
  EXPECT_EQ(buffer, "dram");
}

TEST_F(Editing, AFullLineEndsAsEnterDoesAndDropsTheExtraKey) {
  buffer = "";
  edit("abcdef", 5);
  EXPECT_EQ(result, 13);
  EXPECT_EQ(buffer, "abcde");
  EXPECT_TRUE(screen.keys.empty());
}

TEST_F(Editing, DeleteLeavesABlankThatTheScreenShowsButTheLineDrops) {
  edit("abcd^~\r");
  EXPECT_EQ(shown().substr(0, 5), "bcd  ");
  EXPECT_EQ(buffer, "bcd");
}

// The screen column of the cursor each time a key was read, the first at entry.
std::vector<int> columns_at_keys(const platform::HeadlessPlatform& screen) {
  std::vector<int> columns;
  for (const auto& [column, row] : screen.cursor_at_key)
    columns.push_back(column - user_window.left + 1);
  return columns;
}

TEST_F(Editing, TheCursorFollowsTheEditingPosition) {
  struct Case {
    std::string keys;
    std::vector<int> columns;  // window column at each key read; an extended key reads twice
  } cases[] = {
      {"ab\r", {1, 2, 3}},
      // Delete on the last character moves onto the new last one; inside the line it stays.
      {"abc<~\r", {1, 2, 3, 4, 4, 3, 3, 2}},
      {"abc^~\r", {1, 2, 3, 4, 4, 1, 1, 1}},
      // A one-character line deleted: empty, the cursor stays at its start.
      {"a<~\r", {1, 2, 2, 1, 1, 1}},
      // Backspace inside the line: the cursor stands where the removed character stood.
      {"abc<\b<\r", {1, 2, 3, 4, 4, 3, 2, 2, 1}},
  };
  for (const auto& c : cases) {
    SetUp();
    screen.cursor_at_key.clear();
    buffer = "";
    edit(c.keys);
    EXPECT_EQ(columns_at_keys(screen), c.columns) << c.keys;
  }
}

TEST_F(Editing, BeyondTheStartRowTheCursorStillFollowsTheEditingPosition) {
  buffer = "";
  edit(std::string(40, 'x') + "^$<<<\b>\r");
  std::vector<std::pair<int, int>> at;  // window column and row at each key read
  for (const auto& [column, row] : screen.cursor_at_key)
    at.emplace_back(column - user_window.left + 1, row - user_window.top + 1);
  ASSERT_EQ(at.size(), 54u);
  EXPECT_EQ(at[40], std::make_pair(9, 2));  // just after the text, on its second row
  EXPECT_EQ(at[42], std::make_pair(1, 1));  // Home
  EXPECT_EQ(at[44], std::make_pair(9, 2));  // End
  EXPECT_EQ(at[50], std::make_pair(6, 2));  // three Left
  EXPECT_EQ(at[51], std::make_pair(5, 2));  // Backspace: where the next key goes
  EXPECT_EQ(at[53], std::make_pair(6, 2));  // Right
  EXPECT_EQ(buffer, std::string(39, 'x'));
}

// The window's rows as the user sees them.
std::vector<std::string> window_rows(const platform::HeadlessPlatform& screen) {
  std::vector<std::string> rows;
  for (int row = user_window.top; row <= user_window.bottom; ++row)
    rows.push_back(screen.row_text(row, user_window.left, user_window.right));
  return rows;
}

std::string padded(std::string text) {
  text.resize(size_t(user_window.right - user_window.left + 1), ' ');
  return text;
}

// The conversation so far fills the rows above the bottom one, where the input begins, as it
// does after a few exchanges.
struct EditingAtTheBottom : Editing {
  void SetUp() override {
    Editing::SetUp();
    for (int row = 1; row < 8; ++row) {
      console.gotoxy(1, row);
      console.cputs("said " + std::to_string(row));
    }
    console.gotoxy(1, 8);
    buffer = " ";
  }
};

TEST_F(EditingAtTheBottom, ALongLineStandsOnceAndTheConversationScrollsAboveIt) {
  const std::string line = "I would like a very large pint of your best bitter please";
  edit(line + "\r");
  EXPECT_EQ(window_rows(screen),
            (std::vector<std::string>{padded("said 2"), padded("said 3"), padded("said 4"),
                                      padded("said 5"), padded("said 6"), padded("said 7"),
                                      line.substr(0, 32), padded(line.substr(32))}));
  EXPECT_EQ(buffer, line);
  // When the input ended the cursor went to the end of the line, so what comes next is below it.
  EXPECT_EQ(console.wherex(), int(line.size()) - 32 + 1);
  EXPECT_EQ(console.wherey(), 8);
}

TEST_F(EditingAtTheBottom, ALineFillingItsLastRowScrollsOnceMoreForTheCursor) {
  keys(std::string(64, 'y'));
  EXPECT_THROW(edit_line(console, buffer, 999), platform::KeysExhausted);
  EXPECT_EQ(window_rows(screen)[4], padded("said 7"));
  EXPECT_EQ(window_rows(screen)[5], std::string(32, 'y'));
  EXPECT_EQ(window_rows(screen)[6], std::string(32, 'y'));
  EXPECT_EQ(window_rows(screen)[7], padded(""));
  EXPECT_EQ(console.wherex(), 1);
  EXPECT_EQ(console.wherey(), 8);
}

TEST_F(EditingAtTheBottom, ALineTallerThanTheWindowShowsTheRowsAroundTheCursor) {
  // 300 characters: ten rows, two more than the window has.
  std::string line;
  for (int i = 0; i < 300; ++i) line += char('a' + i / 32);
  keys(line);
  EXPECT_THROW(edit_line(console, buffer, 999), platform::KeysExhausted);
  auto rows = window_rows(screen);
  EXPECT_EQ(rows.front(), std::string(32, 'c'));  // the line's third row at the top
  EXPECT_EQ(rows.back(), padded(std::string(12, 'j')));
  EXPECT_EQ(console.wherey(), 8);

  SetUp();
  keys(line + "^");
  EXPECT_THROW(edit_line(console, buffer, 999), platform::KeysExhausted);
  rows = window_rows(screen);
  EXPECT_EQ(rows.front(), std::string(32, 'a'));  // Home: the start in view, at the top
  EXPECT_EQ(rows.back(), std::string(32, 'h'));
  EXPECT_EQ(console.wherex(), 1);
  EXPECT_EQ(console.wherey(), 1);

  SetUp();
  keys(line + "^$" + std::string(20, '\b'));
  EXPECT_THROW(edit_line(console, buffer, 999), platform::KeysExhausted);
  rows = window_rows(screen);
  // End, then Backspace back into the ninth row: the window stays filled with the line.
  EXPECT_EQ(rows.front(), std::string(32, 'b'));
  EXPECT_EQ(rows.back(), padded(std::string(24, 'i')));
  EXPECT_EQ(console.wherex(), 25);
  EXPECT_EQ(console.wherey(), 8);
}

// At every key: the window shows the line once, from one cell through consecutive rows, with the
// conversation above it scrolled up by whole rows, blanks everywhere else, and the cursor in the
// cell where the next typed character lands. Checked on a long sequence of keys that makes,
// edits and shortens lines both shorter and longer than the window, from three starting places.
TEST_F(Editing, AtEveryKeyTheLineStandsOnceWithTheCursorWhereTheNextKeyGoes) {
  const int width = user_window.right - user_window.left + 1;
  const int height = user_window.bottom - user_window.top + 1;
  uint32_t seed = 11;
  auto next = [&seed](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  const auto letter = [&] { return char('a' + next(26)); };
  const auto move = [&] { return "<>^$"[next(4)]; };
  // A line typed past the window's size with a look back now and then, edited all over, then
  // shortened from its end until it fits again.
  std::string sequence;
  for (int i = 0; i < 360; ++i)
    sequence += next(10) ? std::string(1, letter()) : std::string{move(), '$'};
  for (int i = 0; i < 60; ++i) {
    const uint32_t roll = next(10);
    sequence += roll < 4 ? move() : roll < 6 ? "\b~"[next(2)] : letter();
  }
  sequence += '$';
  for (int i = 0; i < 240; ++i) sequence += next(8) ? '\b' : next(2) ? letter() : '<';
  struct Start {
    int column, row;
  };
  for (const Start start : {Start{1, 8}, Start{1, 3}, Start{9, 6}}) {
    // What stands in the window before editing: a few rows of conversation and, on the start
    // row, a prompt before the start.
    std::vector<std::string> before(size_t(height), std::string(size_t(width), ' '));
    const auto begin = [&] {
      SetUp();
      for (int row = 1; row <= start.row; ++row) {
        std::string said = row < start.row ? "said " + std::to_string(row) : "";
        said.resize(size_t(start.column - 1), '>');
        console.gotoxy(1, row);
        console.cputs(said);
        before[size_t(row - 1)].replace(0, said.size(), said);
      }
      console.gotoxy(start.column, start.row);
      buffer = "";
      screen.keys.clear();
    };
    bool above_gone = false;  // the line has filled the window: what stood above it is gone
    for (size_t k = 0; k <= sequence.size(); ++k) {
      const std::string typed = sequence.substr(0, k);
      begin();
      keys(typed + "\x1b");
      edit_line(console, buffer, 999);
      const Text line = buffer;
      begin();
      keys(typed + "#\x1b");
      edit_line(console, buffer, 999);
      const size_t position = buffer.find('#');
      ASSERT_NE(position, Text::npos);
      begin();
      keys(typed);
      EXPECT_THROW(edit_line(console, buffer, 999), platform::KeysExhausted);
      const std::vector<std::string> shown = window_rows(screen);
      const int cursor = (console.wherey() - 1) * width + console.wherex() - 1;

      // The line's first cell, counted across the window's rows (negative: above the window),
      // and how many rows the conversation moved up.
      const long first = long(cursor) - long(position);
      const long moved = (long(start.row - 1) * width + start.column - 1 - first) / width;
      const std::string where = "after " + std::to_string(k) + " keys from column " +
                                std::to_string(start.column) + ", row " + std::to_string(start.row);
      ASSERT_EQ((long(start.row - 1) * width + start.column - 1 - first) % width, 0) << where;
      ASSERT_GE(moved, 0) << where;
      for (long cell = 0; cell < long(width) * height; ++cell) {
        const long at = cell - first;
        const long earlier = cell + moved * width;  // where the cell stood before editing
        char expected = ' ';
        if (at >= 0 && at < long(line.size()))
          expected = line[size_t(at)];
        else if (at < 0 && !above_gone && earlier < long(width) * height)
          expected = before[size_t(earlier / width)][size_t(earlier % width)];
        ASSERT_EQ(shown[size_t(cell / width)][size_t(cell % width)], expected)
            << where << ", window cell " << cell % width + 1 << ", " << cell / width + 1;
      }
      above_gone = above_gone || first < 0;
      // A line that fits in the window is wholly in it.
      const long rows_needed = (start.column - 1 + long(std::max(line.size(), position))) / width;
      if (rows_needed < height) {
        ASSERT_GE(first, 0) << where;
        ASSERT_LE(first + long(line.size()), long(width) * height) << where;
      }
    }
  }
}

TEST_F(Editing, TheWholeLineIsRedrawnFromItsStartAfterEachChange) {
  buffer = "";
  edit("abcd^\b~\r");
  EXPECT_EQ(shown().substr(0, 6), "bcd   ");
}

}  // namespace
}  // namespace snug::console
