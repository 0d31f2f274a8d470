#include "analysis/text_operations.h"

#include <gtest/gtest.h>

namespace snug::analysis {
namespace {

struct ShiftCase {
  const char* text;
  size_t position;
  int count;
  const char* expected;
};

TEST(ShiftText, OpensAndClosesGapsInPlace) {
  const ShiftCase cases[] = {
      {"ABCDEF", 2, 0, "ABCDEF"},    // a count of 0 changes nothing
      {"ABCDEF", 1, 2, "ABCBCDEF"},  // the gap keeps the characters that stood there
      {"ABCDEF", 0, 3, "ABCABCDEF"},
      {"ABCDEF", 6, 2, "ABCDEF  "},  // a gap at the very end holds no old characters
      {"AB", 1, 3, "AB  B"},         // partly past the end: old character, then blanks
      {"ABCDEF", 1, -2, "ADEF"},     // the characters at the position are lost
      {"ABCDEF", 0, -1, "BCDEF"},
      {"ABCDEF", 4, -2, "ABCD"},  // closing up to the end cuts the text there
      {"", 0, 0, ""},
  };
  for (const ShiftCase& c : cases) {
    Text text = c.text;
    shift_text(text, c.position, c.count);
    EXPECT_EQ(text, c.expected) << c.text << " at " << c.position << " by " << c.count;
  }
}

struct InsertCase {
  const char* text;
  size_t position;
  const char* inserted;
  const char* expected;
};

TEST(InsertText, PutsTheTextAtThePosition) {
  const InsertCase cases[] = {
      {"ABCDEF", 3, "", "ABCDEF"},  // an empty text leaves the line as it was
      {"ABCDEF", 0, "xy", "xyABCDEF"},
      {"ABCDEF", 3, "xy", "ABCxyDEF"},
      {"ABCDEF", 6, "xy", "ABCDEFxy"},
      {"", 0, "xyz", "xyz"},
      {"A", 0, "long insertion", "long insertionA"},  // longer than what follows the position
  };
  for (const InsertCase& c : cases) {
    Text text = c.text;
    insert_text(text, c.position, c.inserted);
    EXPECT_EQ(text, c.expected) << c.text << " at " << c.position << " with " << c.inserted;
  }
}

struct ReplaceCase {
  const char* line;
  const char* search;
  const char* replacement;
  const char* expected;
};

TEST(ReplaceAll, ReplacesEveryOccurrenceSearchingFromTheStartEachTime) {
  const ReplaceCase cases[] = {
      {"CAN'T WON'T", "N'T", " NOT", "CA NOT WO NOT"},  // inside words, every occurrence
      {"JOE'S", "'S", " IS", "JOE IS"},                 // at the end of a word
      {"can't", "N'T", " NOT", "can't"},                // case-sensitive
      {"NO APOSTROPHE", "'S", " IS", "NO APOSTROPHE"},
      {"", "'S", " IS", ""},
      // Only a fresh search from the start finds the AB that a replacement has just formed with
      // the A before it; a search going on after the replacement would stop at "AAB".
      {"AABB", "AB", "A", "AA"},
      {"ABC", "ABC", "", ""},  // an empty replacement deletes
  };
  for (const ReplaceCase& c : cases) {
    Text line = c.line;
    replace_all(line, c.search, c.replacement);
    EXPECT_EQ(line, c.expected) << c.line << ": " << c.search << " -> " << c.replacement;
  }
}

TEST(ReplaceAll, IgnoresAnEmptySearchText) {
  Text line = "ABC";
  replace_all(line, "", "x");
  EXPECT_EQ(line, "ABC");
}

}  // namespace
}  // namespace snug::analysis
