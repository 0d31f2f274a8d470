#include "console/type_line.h"

#include <gtest/gtest.h>

#include "common/random_index.h"
#include "common/state.h"
#include "console/screen_chat_console.h"
#include "lifecycle/bar_scene.h"
#include "platform/headless_platform.h"
#include "platform/random_generator.h"

namespace snug::console {
namespace {

struct Typing : ::testing::Test {
  platform::HeadlessPlatform screen;
  platform::Console console{screen};
  std::vector<int16_t> blinks;

  void SetUp() override {
    reset_state();
    console.window(rufus_window.left, rufus_window.top, rufus_window.right, rufus_window.bottom);
  }
  void type(const Text& line, int16_t delay = 0) {
    type_line(console, line, delay, [this](int16_t closed) {
      blinks.push_back(closed);
      lifecycle::blink(screen.cells(), closed);
    });
  }
  // Row y of Rufus's window, trailing blanks dropped.
  std::string row(int y) {
    std::string text = screen.row_text(rufus_window.top + y - 1, rufus_window.left, rufus_window.right);
    for (char& c : text)
      if (c == 0) c = ' ';
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

TEST_F(Typing, BreaksBeforeAWordThatWouldReachTheWrapWidth) {
  struct Case {
    std::string line;
    std::vector<std::string> rows;
  } cases[] = {
      // The first row takes 30 characters (the count starts at the cursor's column, 1).
      {"aaaaa bbbbb ccccc ddddd eeeee fffff", {"aaaaa bbbbb ccccc ddddd eeeee", "fffff"}},
      // A 30-character word at the start: the first row stays empty.
      {std::string(30, 'w'), {"", std::string(30, 'w')}},
      {std::string(29, 'w'), {std::string(29, 'w')}},
      // Later rows take one character more than the first.
      {std::string(29, 'a') + " " + std::string(30, 'b') + " c",
       {std::string(29, 'a'), std::string(30, 'b'), "c"}},
      // A run of 33 characters: each of its first 3 alone on a row, the last 30 together.
      {std::string("xyz") + std::string(30, 'q'), {"", "x", "y", "z", std::string(30, 'q')}},
      // The line-feed marker starts a new row without resetting the count.
      {"abc\n\rdefghijklmnopqrstuvwxyz0 45", {"abc", "defghijklmnopqrstuvwxyz0", "45"}},
      // A "*DELAY*" against a word counts towards its run though it is never typed: the word
      // that would fit after the first ten characters starts the next row.
      {std::string(10, 'x') + " " + std::string(10, 'a') + "*DELAY*" + std::string(5, 'b'),
       {std::string(10, 'x'), std::string(10, 'a') + std::string(5, 'b')}},
  };
  for (const auto& c : cases) {
    SetUp();
    console.clrscr();
    type(c.line);
    for (size_t y = 0; y < c.rows.size(); ++y) EXPECT_EQ(row(int(y) + 1), c.rows[y]) << c.line;
    EXPECT_EQ(row(int(c.rows.size()) + 1), "") << c.line;
  }
}

TEST_F(Typing, AWordFarLongerThanTheWindowEndsWithItsLast30CharactersOnOneRow) {
  type(std::string(100000, 'r'));
  // The window has scrolled: its last rows hold one character each, the bottom row the last 30.
  for (int y = 1; y <= 7; ++y) EXPECT_EQ(row(y), "r") << y;
  EXPECT_EQ(row(8), std::string(30, 'r'));
}

TEST_F(Typing, ASpaceThatReachesTheWidthEndsItsRowAndLeavesAnEmptyRowBelow) {
  type(std::string(29, 'a') + " ");
  EXPECT_EQ(row(1), std::string(29, 'a'));
  EXPECT_EQ(console.wherex(), 1);
  EXPECT_EQ(console.wherey(), 2);  // the break came before the end of the line
}

TEST_F(Typing, AnEmptyLineTypesNothing) {
  type("");
  EXPECT_EQ(console.wherex(), 1);
  EXPECT_EQ(console.wherey(), 1);
  EXPECT_TRUE(screen.waits.empty());
}

TEST_F(Typing, DelayMarkersPauseASecondInAnyCaseAndAreNeverShown) {
  type("Well*DELAY**delay* no*Delay*", 90);
  EXPECT_EQ(row(1), "Well no");
  unsigned seconds = 0, characters = 0;
  for (unsigned w : screen.waits) {
    if (w == 1000) ++seconds;
    if (w == 90) ++characters;
  }
  EXPECT_EQ(seconds, 3u);
  EXPECT_EQ(characters, 7u);
}

TEST_F(Typing, ALineWithoutSpacesWaitsOnlyTheTypingDelayAndNeverBlinks) {
  const uint32_t before = state().random_state;
  type(std::string(20, 'z'), 90);
  EXPECT_EQ(screen.waits, std::vector<unsigned>(20, 90));
  EXPECT_TRUE(blinks.empty());
  EXPECT_EQ(state().random_state, before);  // no draw without a typed space
}

TEST_F(Typing, ZeroDelayTurnsOffEveryWaitAndEveryRandomEvent) {
  const uint32_t before = state().random_state;
  type("a b c d*DELAY* e", 0);
  EXPECT_TRUE(screen.waits.empty());
  EXPECT_EQ(state().random_state, before);
}

// A seed whose first draw of random_index(100) is the wanted value.
uint32_t seed_giving(auto wanted) {
  for (uint32_t seed = 0;; ++seed) {
    uint32_t s = seed;
    const int r = 100 * platform::next_random(s) / 32768;
    if (wanted(r)) return seed;
  }
}

TEST_F(Typing, EyesCloseAfterASpaceAndOpenOnceTheNextCharacterAndItsPauseHavePassed) {
  seed_random(seed_giving([](int r) { return r <= 10; }));
  std::vector<uint8_t> eye_at_wait;
  screen.on_wait = [&] { eye_at_wait.push_back(screen.cells()[lifecycle::left_eye_byte]); };
  lifecycle::blink(screen.cells(), 0);
  type("a bc", 90);
  // Waits: after "a", after " ", after "b" (eyes closed during it), after "c".
  ASSERT_EQ(eye_at_wait.size(), 4u);
  EXPECT_EQ(eye_at_wait[0], lifecycle::eye_open);
  EXPECT_EQ(eye_at_wait[1], lifecycle::eye_open);
  EXPECT_EQ(eye_at_wait[2], lifecycle::eye_closed);
  EXPECT_EQ(screen.cells()[lifecycle::right_eye_byte], lifecycle::eye_open);
  EXPECT_EQ(blinks, (std::vector<int16_t>{1, 0}));
}

TEST_F(Typing, ALineEndingInASpaceOpensTheEyesWhenItIsDone) {
  seed_random(seed_giving([](int r) { return r <= 10; }));
  type("a ", 90);
  EXPECT_EQ(blinks, (std::vector<int16_t>{1, 0}));
  EXPECT_EQ(screen.cells()[lifecycle::left_eye_byte], lifecycle::eye_open);
}

TEST_F(Typing, RandomPausesAfterASpace) {
  for (const auto& [value, pause] : {std::pair{20, 500u}, std::pair{30, 300u}}) {
    SetUp();
    screen.waits.clear();
    seed_random(seed_giving([v = value](int r) { return r == v; }));
    type("a b", 90);
    EXPECT_EQ(screen.waits, (std::vector<unsigned>{90, 90, pause, 90})) << value;
  }
}

TEST_F(Typing, TheWindowScrollsItsOwnRowsOnly) {
  screen.cells().fill(0);
  lifecycle::draw_bar_scene(screen.cells());
  for (int i = 0; i < 10; ++i) {
    type("line " + std::to_string(i));
    console.cputs("\r\n");
  }
  EXPECT_EQ(row(1), "line 3");
  EXPECT_EQ(row(7), "line 9");
  EXPECT_EQ(row(8), "");
  // The box around the window is untouched.
  EXPECT_EQ(screen.char_at(47, 2), ' ');
  EXPECT_EQ(screen.char_at(80, 2), 0xB3);
  EXPECT_EQ(screen.row_text(1, 48, 52), "Rufus");
  EXPECT_EQ(screen.char_at(47, 10), 0xC4);
  EXPECT_EQ(screen.attr_at(48, 9), 0x07);  // typed text is light grey on black
}

}  // namespace
}  // namespace snug::console
