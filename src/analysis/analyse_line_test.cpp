#include "analysis/analyse_line.h"

#include <gtest/gtest.h>

#include "common/state.h"

namespace snug::analysis {
namespace {

struct NormaliseCase {
  const char* line;
  const char* normalised;
};

TEST(AnalyseLine, WritesOutContractionsInPlace) {
  const NormaliseCase cases[] = {
      {"I DON'T KNOW", "I DON'T KNOW"},  // upper-case DON'T is kept whole
      {"don't", "do not"},
      {"Don't", "Do not"},
      {"CAN'T WON'T ISN'T", "CA NOT WO NOT IS NOT"},
      {"LET'S GO", "LET US GO"},
      {"let's go", "let is go"},
      {"Let's go", "Let is go"},
      {"JOE'S BAR", "JOE IS BAR"},
      {"IT'S it's", "IT IS it is"},
      {"YOU'RE you're", "YOU ARE you are"},
      {"I'M I'm", "I AM I am"},
      {"i'm", "i'm"},
      {"I'VE I've", "I HAVE I have"},
      {"WE'VE I'LL I'D YOU'LL", "WE'VE I'LL I'D YOU'LL"},
      {"DON|T", "DON'T"},
      {"DON'T DON|T don't", "DON'T DON'T do not"},
      {"A LINE, WITHOUT ANY.", "A LINE, WITHOUT ANY."},
      {"", ""},
  };
  for (const NormaliseCase& c : cases) {
    reset_state();
    Text line = c.line;
    Text object;
    analyse_line(line, object);
    EXPECT_EQ(line, c.normalised) << c.line;
  }
}

TEST(AnalyseLine, FindsTheObjectInTheNormalisedLine) {
  const std::pair<const char*, const char*> cases[] = {
      {"I DON'T KNOW", "DON'T"},  // DON'T stays one word, and no table holds it
      {"i don't know", ""},       // do, not and know are all classified
      {"I'M HAPPY", "HAPPY"},     // I'M would have been the object had it stayed whole
      {"YOU'RE WELCOME, SIR", "SIR"}, {"JOE'S BAR", "JOE"},  // the possessive is split off
  };
  for (const auto& [line_text, expected] : cases) {
    reset_state();
    Text line = line_text;
    Text object = "that";
    analyse_line(line, object);
    EXPECT_EQ(object, expected) << line_text;
    EXPECT_EQ(state().last_object, expected) << line_text;
  }
}

// The contractions are written out before IT is looked for, so IT'S still stands for the topic.
TEST(AnalyseLine, RemembersTheObjectForALaterIt) {
  reset_state();
  const std::pair<const char*, const char*> turns[] = {
      {"THE WHISKY'S GOOD", "WHISKY"},
      {"IT'S SMOOTH", "THE WHISKY"},
      {"I'M SURE", "SURE"},
      {"YES, I'M", ""},
      {"you'll like it", "you'll"},
      {"don't you like it?", "you'll"},
  };
  Text object;
  for (const auto& [line_text, expected] : turns) {
    Text line = line_text;
    analyse_line(line, object);
    EXPECT_EQ(object, expected) << line_text;
  }
  EXPECT_EQ(state().last_object, "you'll");
}

}  // namespace
}  // namespace snug::analysis
