// Questions Rufus asks that no rule's context follows up are notes, apart from the warnings.
#include "support/check_cases.h"

namespace snug::authoring {
namespace {

using testing::CheckCase;
using testing::opening;

// Each entry gives a name, a script, the warnings expected and then the notes. The table is static
// because the reference returned must outlive the call.
const std::vector<CheckCase>& cases() {
  static const std::vector<CheckCase> table = {
      {"AnAnswerNothingFollowsUp",
       opening + "\nHELLO\n1\nWhat will it be?\n",
       {},
       {{9,
         "Rufus asks \"What will it be?\", but no rule's context follows it up: the answer goes "
         "to the rules without a context"}}},
      {"AGreetingNothingFollowsUp",
       "1\nWhat can I get you?\nNOMATCH\n1\nI see.\n",
       {},
       {{2, "Rufus asks \"What can I get you?\""}}},
      {"AQuestionBeforeAPauseAndAQuote",
       opening + "\nHELLO\n1\nHe said \"ready?\" *DELAY*\n",
       {},
       {{9, "Rufus asks"}}},
      {"AFollowedUpQuestionIsQuiet",
       opening + "\nHELLO\n1\nWhat will it be?\nWhat will it be?\nBEER\n1\nA pint.\n",
       {}},
      {"AContextThatFitsTheStartOfTheQuestionFollowsItUp",
       opening + "\nHELLO\n1\nWhat will it be, then?\nWhat will it be\nBEER\n1\nA pint.\n",
       {}},
      {"AQuestionMarkInsideTheLineIsNoQuestion",
       opening + "\nHELLO\n1\nIs that so? Tell me more.\n",
       {}},
      // A follow-up that never fires follows nothing up; a rule that never fires asks nothing.
      {"AFollowUpWithASmallLetterTriggerDoesNotCount",
       opening + "\nHELLO\n1\nWhat will it be?\nWhat will it be?\nbeer\n1\nA pint.\n",
       {{11, "the trigger \"beer\" holds small letters"}},
       {{9, "Rufus asks \"What will it be?\""}}},
      {"ARuleThatNeverFiresAsksNothing",
       opening + "\nhello\n1\nWhat will it be?\n",
       {{7, "the trigger \"hello\" holds small letters"}}},
  };
  return table;
}

class UnansweredQuestions : public ::testing::TestWithParam<CheckCase> {};

TEST_P(UnansweredQuestions, AreNotes) { testing::expect_case(GetParam()); }

// The case's name becomes the last part of the test's name, so it must be unique in the table and
// hold no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(Fixtures, UnansweredQuestions, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace snug::authoring
