#include "analysis/object_extraction.h"

#include <gtest/gtest.h>

#include <span>

#include "common/state.h"

namespace snug::analysis {
namespace {

struct ObjectCase {
  const char* line;
  const char* object;
  const char* last_object;
};

class FindObject : public ::testing::Test {
 protected:
  void SetUp() override { reset_state(); }

  void expect_in_turn(std::span<const ObjectCase> cases) {
    for (const ObjectCase& c : cases) {
      Text line = c.line;
      Text object = "stale";
      find_object(line, object);
      EXPECT_EQ(object, c.object) << c.line;
      EXPECT_EQ(state().last_object, c.last_object) << c.line;
      EXPECT_EQ(line, c.line) << "the line must come back as it was";
    }
  }
};

// One conversation, each line analysed after the one before, so that IT and the lines without an
// object see what the earlier lines left in last_object.
TEST_F(FindObject, FollowsTheTopicFromLineToLine) {
  const ObjectCase cases[] = {
      {"I LIKE THE BEER HERE.", "BEER", "THE BEER"},
      {"DO YOU LIKE IT?", "THE BEER", "THE BEER"},  // "THE BEER" is not in the line: no article
      {"WHAT ABOUT the wine?", "wine", "the wine"},
      {"IS THAT The Wine?", "Wine", "Wine"},     // a capitalised The is no article
      {"THE BEER IS COLD", "BEER", "THE BEER"},  // an article at the start counts
      {"THE  BEER", "BEER", "THE BEER"},         // spaces between are skipped
      {"A BEER", "BEER", "BEER"},
      {"THE,BEER", "BEER", "BEER"},  // the comma joins THE into the run before BEER
      {"HOW ARE YOU TODAY", "TODAY", "TODAY"},
      {"ARE YOU QUITE SURE", "SURE", "SURE"},
      {"YES, OF COURSE", "COURSE", "COURSE"},
      {"I AM VERY NICELY", "VERY", "VERY"},
      {"NICELY DONE", "NICELY", "NICELY"},  // NICE makes NICLY, so NICELY is unclassified
      {"DULLY", "DULLY", "DULLY"},          // DULL makes DULLLY
      {"FORTY YEARS", "FORTY", "FORTY"},
      {"IN THERE, HERE", "HERE", "HERE"},  // first found inside THERE, where no article stands
      {"YES, I DO", "", "HERE"},           // no object: the remembered one stays
      {"", "", "HERE"},
      {" ,.;:?! ", "", "HERE"},
      {"WHAT IS it?", "HERE", "HERE"},
      {"I SAW THE DOG'S TAIL", "DOG'S", "THE DOG'S"},  // an apostrophe belongs to the word
      {"THE *DELAY* MAN", "*DELAY*", "THE *DELAY*"},   // a typing marker is a word like others
      {"YES, *DELAY* THE BEER", "*DELAY*", "*DELAY*"},
      {"...SO!", "SO", "SO"},
  };
  expect_in_turn(cases);
}

TEST_F(FindObject, ItBeforeAnyObjectGivesNothing) {
  const ObjectCase cases[] = {
      {"IT IS GOOD", "", ""},
      {"is it good?", "", ""},
  };
  expect_in_turn(cases);
}

// IT takes last_object whole; the article search then runs on that text, which can find an
// article of its own in front of it.
TEST_F(FindObject, ItCarriesTheArticleAlong) {
  const ObjectCase cases[] = {
      {"the BEER", "BEER", "the BEER"},
      {"IS IT the BEER", "the BEER", "the BEER"},
      {"THE the BEER IT", "BEER", "the BEER"},
      {"IT WAS THE the BEER", "the BEER", "THE the BEER"},
  };
  expect_in_turn(cases);
}

TEST_F(FindObject, KeepsALongWordWhole) {
  const Text word(120, 'X');
  Text line = "THE " + word + " IS HERE";
  Text object;
  find_object(line, object);
  EXPECT_EQ(object, word);
  EXPECT_EQ(state().last_object, "THE " + word);
}

}  // namespace
}  // namespace snug::analysis
