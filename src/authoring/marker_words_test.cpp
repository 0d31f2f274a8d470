#include "authoring/marker_words.h"

#include <gtest/gtest.h>

namespace snug::authoring {
namespace {

struct Case {
  const char* line;
  std::vector<std::string> words;        // the slips found, in order
  std::vector<std::string> suggestions;  // what each resembles
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.line; }

class MarkerSlips : public ::testing::TestWithParam<Case> {};

TEST_P(MarkerSlips, FindsWordsThatResembleMarkers) {
  const Case& c = GetParam();
  const std::vector<MarkerSlip> slips = marker_slips(c.line);
  ASSERT_EQ(slips.size(), c.words.size());
  for (size_t i = 0; i < slips.size(); ++i) {
    EXPECT_EQ(slips[i].word, c.words[i]);
    EXPECT_EQ(slips[i].suggestion, c.suggestions[i]);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MarkerSlips,
    ::testing::Values(
        // Every marker in every spelling the program acts on.
        Case{"*LF**lf**Lf**DELAY**delay**TIMEOFDAY**timeofday**keyword**KEYWORD**Keyword*", {}, {}},
        Case{"*object**OBJECT**Object**TIME**next**USER**user**LAST*", {}, {}},
        // A marker in a case the program does not act on.
        Case{"It is *Time*.", {"*Time*"}, {"*TIME*"}},
        Case{"*Next* please, *User*", {"*Next*", "*User*"}, {"*next*", "*USER* or *user*"}},
        Case{"Good *TimeOfDay*", {"*TimeOfDay*"}, {"*TIMEOFDAY* or *timeofday*"}},
        // Slips of typing: a letter swapped, missing, wrong or one too many.
        Case{"*nxet*", {"*nxet*"}, {"*next*"}},
        Case{"*keywrd* *OBJECTS*",
             {"*keywrd*", "*OBJECTS*"},
             {"*keyword*, *KEYWORD* or *Keyword*", "*object*, *OBJECT* or *Object*"}},
        Case{"*timeofdya*", {"*timeofdya*"}, {"*TIMEOFDAY* or *timeofday*"}},
        Case{"*DELYA*", {"*DELYA*"}, {"*DELAY*"}},
        // Stage directions and other words between asterisks stay as the author wrote them.
        Case{"*grins* *nods* *winks* *sighs* *a* *OK*", {}, {}},
        // Asterisks that close no word, and words run together with markers.
        Case{"5 * 3 = 15, ** *USER**Tme*", {"*Tme*"}, {"*TIME*"}}, Case{"**next* *LAST", {}, {}}));

TEST(MarkerSlips, TheAliasKeywordInASpokenLineIsTold) {
  const std::vector<MarkerSlip> slips = marker_slips("Say *ALIAS* here");
  ASSERT_EQ(slips.size(), 1u);
  EXPECT_TRUE(slips[0].alias_keyword);
  EXPECT_EQ(slips[0].word, "*ALIAS*");
}

}  // namespace
}  // namespace snug::authoring
