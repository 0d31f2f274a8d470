/*
 * Renders single lines and checks both the returned text and what is left in the shared state. The
 * fixture resets that state before each test and hands out clock readings in list order, so
 * keyword, object and user line are set by hand instead of through a conversation. Within a test
 * the state carries over from one render to the next, which the checks on the last line and the
 * object rely on.
 */
#include "engine/render_line.h"

#include <gtest/gtest.h>

#include "engine/run_time_markers.h"

namespace snug::engine {
namespace {

ClockTime at(int hour, int minute) { return {uint8_t(hour), uint8_t(minute), 0, 0}; }

struct Rendering : ::testing::Test {
  std::vector<ClockTime> clock_readings;
  int clock_reads = 0;
  void SetUp() override { reset_state(); }
  Text render(const Text& line) {
    // at() throws once the list is used up, so a clock read the test did not plan for fails it.
    return render_line(line, [this] { return clock_readings.at(size_t(clock_reads++)); });
  }
};

TEST_F(Rendering, OnTheOpeningLineUserMarkersAreEmptyAndTheObjectIsThat) {
  EXPECT_EQ(render("[*keyword*|*KEYWORD*|*Keyword*|*next*|*LAST*] *object* *OBJECT* *Object*"),
            "[||||] that THAT That");
}

TEST_F(Rendering, MarkersFillFromTheConversation) {
  struct Case {
    const char *keyword, *object, *user_line, *line, *shown;
  } cases[] = {
      {"like", "", "I like cold beer ", "*next*! *object*", "cold! that"},
      {"like", "", "I like ", "[*next*]", "[]"},
      {"", "", "first words ", "[*next*]", "[first]"},
      {"hello", "beer", "", "*KEYWORD* *Keyword* *keyword* *OBJECT* *Object*",
       "HELLO Hello hello BEER Beer"},
      {"x", "", "", "*USER* and *user*, not *User*", "my friend and my friend, not *User*"},
      // Later markers search what earlier ones put in; earlier ones do not.
      {"SAY", "", "SAY *USER* ", "<*next*>", "<my friend>"},
      {"SAY", "", "SAY *keyword* ", "<*next*>", "<*keyword*>"},
      {"SAY", "", "SAY *next* ", "<*next*>", "<*next*>"},  // ends: no endless expansion
      {"LIKE", "", "I LIKE *next**next* ", "*next* and *next*", "*next**next* and *next**next*"},
      // A keyword that is not in the line gives an empty word; the rest stays.
      {"gone", "", "something else ", "a *next* b", "a  b"},
      {"\xe9t\xe9", "caf\x82", "\xe9t\xe9 \x82t\x82 ", "*next* *Object* *OBJECT*",
       "\x82t\x82 Caf\x82 CAF\x82"},  // only a-z change case
  };
  for (const auto& c : cases) {
    // The cases share one test, so without this the last_line of one case would reach the next.
    SetUp();
    state().keyword = c.keyword;
    state().object = c.object;
    state().user_line = c.user_line;
    EXPECT_EQ(render(c.line), c.shown) << c.line;
  }
}

TEST_F(Rendering, TimeIsReadForEachMarker) {
  clock_readings = {at(9, 5), at(23, 45)};
  EXPECT_EQ(render("*TIME* then *TIME*"), "09:05 then 23:45");
  EXPECT_EQ(clock_reads, 2);
  EXPECT_EQ(state().clock_time.hour, 23);
}

TEST_F(Rendering, RemembersTheStoredTextAndTheExpandedLine) {
  state().keyword = "Bob";
  const Text stored = "Hello *keyword**DELAY*.";
  EXPECT_EQ(render(stored), "Hello Bob*DELAY*.");
  EXPECT_EQ(state().prev_line, stored);
  EXPECT_EQ(state().last_line, "Hello Bob*DELAY*.");
  // "*LAST*" repeats the previous expanded line, its delay marker included.
  EXPECT_EQ(render("You heard me: *LAST*"), "You heard me: Hello Bob*DELAY*.");
  EXPECT_EQ(state().prev_line, "You heard me: *LAST*");
}

TEST_F(Rendering, PrevLineKeepsAtMost299Characters) {
  // 400 characters pass the limit on the stored text but not the one on the expanded line.
  render(std::string(400, 'a'));
  EXPECT_EQ(state().prev_line, std::string(299, 'a'));
  EXPECT_EQ(state().last_line, std::string(400, 'a'));
}

TEST_F(Rendering, TheObjectFollowsRufusAndIsThatAfterALineWithout) {
  render("I LIKE THE BEER HERE.");
  EXPECT_EQ(state().object, "BEER");
  // Markers are filled before the analysis, so the line shows BEER from the line before, and only
  // then does the object become "More".
  EXPECT_EQ(render("More *object*? YES, I DO."), "More BEER? YES, I DO.");
  EXPECT_EQ(state().object, "More");
  render("YES, I DO");
  // The object stays empty until the next render puts "that" in its place.
  EXPECT_EQ(state().object, "");
  EXPECT_EQ(render("*object*"), "that");
  // The analysis rewrote a copy only: what is typed keeps its contractions.
  EXPECT_EQ(render("I'm sure it's fine"), "I'm sure it's fine");
}

}  // namespace
}  // namespace snug::engine
