#include "console/edit_line.h"

#include <gtest/gtest.h>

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
        case '<': screen.press_extended(key_left); break;
        case '>': screen.press_extended(key_right); break;
        case '^': screen.press_extended(key_home); break;
        case '$': screen.press_extended(key_end); break;
        case '~': screen.press_extended(key_delete); break;
        default: screen.press(uint8_t(c));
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
      {"\r", " "},                   // Enter at once keeps the starting single space
      {"hi\r", "hi"},                // the h replaces the space
      {">hi\r", " hi"},              // Right first keeps it
      {"hello^J\r", "Jello"},        // Home then typing overwrites
      {"abc<<X\r", "aXc"},
      {"abc\b\r", "ab"},
      {"abc<\b\r", "ac"},
      {"abc^~\r", "bc"},             // Delete inside the line
      {"abc~\r", "abc"},             // Delete at the end does nothing
      {"^\b<\r", " "},               // Backspace and Left at the start do nothing
      {"ab>>>c\r", "abc"},           // Right stops at the end
      {"ab\t\x01" "c\r", "abc"},      // other control keys do nothing
      {"abc<~~\r", "a"},             // Delete on the last character, twice
      {"x\xe9y\r", "x\xe9y"},        // code page 437 characters are kept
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
  for (const auto& [column, row] : screen.cursor_at_key) columns.push_back(column - user_window.left + 1);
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
      // Backspace inside the line: the cursor shows just after the text (and the blank), then the
      // next move brings it back to the editing position.
      {"abc<\b<\r", {1, 2, 3, 4, 4, 3, 3, 3, 1}},
  };
  for (const auto& c : cases) {
    SetUp();
    screen.cursor_at_key.clear();
    buffer = "";
    edit(c.keys);
    EXPECT_EQ(columns_at_keys(screen), c.columns) << c.keys;
  }
}

TEST_F(Editing, BeyondTheStartRowHomeStillWorksButEndAndArrowsLeaveTheCursor) {
  buffer = "";
  edit(std::string(40, 'x') + "^$<\r");
  const auto columns = columns_at_keys(screen);
  // After 40 characters the cursor is just after the text: column 9 of the second row.
  ASSERT_GE(columns.size(), 47u);
  EXPECT_EQ(screen.cursor_at_key[40].second, user_window.top + 1);
  EXPECT_EQ(columns[40], 9);
  EXPECT_EQ(columns[42], 1);  // Home: the start position
  EXPECT_EQ(screen.cursor_at_key[42].second, user_window.top);
  EXPECT_EQ(columns[44], 1);  // End (position 40) lies outside the window: the move is ignored
  EXPECT_EQ(columns[46], 1);
  EXPECT_EQ(buffer, std::string(40, 'x'));
}

TEST_F(Editing, TheWholeLineIsRedrawnFromItsStartAfterEachChange) {
  buffer = "";
  edit("abcd^\b~\r");
  EXPECT_EQ(shown().substr(0, 6), "bcd   ");
}

}  // namespace
}  // namespace snug::console
