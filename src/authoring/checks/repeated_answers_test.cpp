// An answer text stored more than once: each copy is used up on its own, so a patron can hear it
// twice in one visit.
#include "support/check_cases.h"

namespace snug::authoring {
namespace {

using testing::CheckCase;
using testing::opening;

const std::vector<CheckCase>& cases() {
  static const std::vector<CheckCase> table = {
      {"InTwoRules",
       opening + "\nHELLO\n1\nComing up.\n\nBEER\n1\nComing up.\n",
       {{9,
         "the answer \"Coming up.\" is stored 2 times, at lines 9 and 13: a patron can hear it "
         "more than once in a visit"}}},
      {"AmongTheFallbacksAndAnAnswer",
       "1\nHello there.\nNOMATCH\n2\nI see.\nGo on.\n\nHELLO\n1\nI see.\n",
       {{5, "the answer \"I see.\" is stored 2 times, at lines 5 and 10"}}},
      {"ThreeTimesInOneRule",
       opening + "\nHELLO\n3\nHi.\nHi.\nHi.\n",
       {{9, "is stored 3 times, at lines 9, 10 and 11"}}},
      // Quiet: a greeting is said once, at the opening; case makes another text; comment lines
      // leave empty slots, not texts.
      {"AGreetingAgainAsAnAnswerIsQuiet", opening + "\nHELLO\n1\nHello there.\n", {}},
      {"TextsThatDifferInCaseAreQuiet", opening + "\nHELLO\n2\nHi.\nHI.\n", {}},
      {"CommentLinesAreQuiet",
       opening + "\nHELLO\n3\nHi.\n; one\n; two\n",
       {{10, "a comment line among the answers"}, {11, "a comment line among the answers"}}},
  };
  return table;
}

class RepeatedAnswers : public ::testing::TestWithParam<CheckCase> {};

TEST_P(RepeatedAnswers, NameEveryLine) { testing::expect_case(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Fixtures, RepeatedAnswers, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace snug::authoring
