// Lines of one character let every context pass after them; empty lines say nothing.
#include "support/check_cases.h"

namespace snug::authoring {
namespace {

using testing::CheckCase;
using testing::opening;

const std::vector<CheckCase>& cases() {
  static const std::vector<CheckCase> table = {
      {"OneCharacterAnswerNamesTheRulesItLetsFire",
       opening + "\nHELLO\n1\n?\nHow are you?\nFINE\n1\nGood.\nA pint?\nYES\n1\nComing up.\n",
       {{9,
         "a one-character answer \"?\": after it every context passes (the context test compares "
         "the previous line's length less one characters), so the rules at lines 10 and 14 answer "
         "whatever the patron says next"}}},
      {"OneCharacterGreetingAndFallback",
       "1\n!\nNOMATCH\n1\n.\n",
       {{2, "a one-character greeting \"!\": after it every context passes"},
        {5, "a one-character fallback answer \".\": after it every context passes"}}},
      {"EmptyAnswer",
       opening + "\nHELLO\n2\n\nHi.\n",
       {{9, "an empty answer: Rufus says nothing, and no rule's context can follow it up"}}},
      // A context written for the one-character line itself is meant to follow it.
      {"TheRuleMeantToFollowItIsNotNamed",
       opening + "\nHELLO\n1\n?\n?\nWHAT\n1\nNothing.\n",
       {{9,
         "a one-character answer \"?\": after it every context passes (the context test "
         "compares the previous line's length less one characters)"}}},
      {"TwoCharactersAndALineBreakAreQuiet", opening + "\nHELLO\n2\nHm\n*LF*\n", {}},
      {"ACommentAmongAnswersIsNoEmptyLine",
       opening + "\nHELLO\n3\nHi.\nHello.\n; none\n",
       {{11, "a comment line among the answers"}}},
  };
  return table;
}

class ShortLines : public ::testing::TestWithParam<CheckCase> {};

// The fixture holds no state, so the row passed as the parameter is all a test depends on.
TEST_P(ShortLines, AreNamedWithTheRulesTheyLetFire) { testing::expect_case(GetParam()); }

// Each row's name becomes part of its test's name, so it must be unique in the table and hold no
// spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Fixtures, ShortLines, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace snug::authoring
