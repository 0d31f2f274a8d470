// A stray or missing line shifts the reading of everything after it; the check tells it once,
// where it starts, and keeps quiet about the lines read out of step.
#include "support/check_cases.h"

namespace snug::authoring {
namespace {

using testing::CheckCase;
using testing::opening;

const std::vector<CheckCase>& cases() {
  // Lines 6 to 9 are a rule that reads as meant; the cases go on from line 10.
  static const std::string hello = opening + "\nHELLO\n1\nHi.\n";
  static const std::vector<CheckCase> table = {
      {"CommentBeforeARuleWithAnAlias",
       hello + "; ---- drinks\nBEER\n*ALIAS* ALE\n2\nA pint.\nAn ale.\n",
       {{11,
         "a comment line before a rule without an empty line: \"BEER\" is read as the rule's "
         "context line, not its phrase, and \"*ALIAS* ALE\" at line 12 as its phrase; put an "
         "empty line after the comment"}}},
      {"CommentBeforeARuleShiftsWhatFollows",
       hello + "; ---- drinks\nBEER\n2\nA pint.\nAn ale.\n\nWINE\n1\nRed.\n",
       {{11,
         "a comment line before a rule without an empty line: \"BEER\" is read as the rule's "
         "context line, not its phrase, and \"2\" at line 12 as its phrase; put an empty line "
         "after the comment; the lines after it are read out of step too: lines 14 to 18 as 2 "
         "rules, the last cut short by the end of the file"}}},
      {"NoEmptyLineBeforeARule",
       hello + "BEER\n1\nA pint.\n",
       {{10,
         "no empty line before this rule: \"BEER\" is read as the rule's context line, not its "
         "phrase, and \"1\" at line 11 as its phrase"}}},
      {"AnExtraEmptyLineWhereARuleStarts",
       hello + "\n\nBEER\n1\nA pint.\n\nWINE\n1\nRed.\n",
       {{10,
         "an extra empty line where a rule starts: line 11 is read as the rule's phrase, the "
         "empty trigger, and \"BEER\" at line 12 as its count line, which counts 0; the lines "
         "after it are read out of step too: lines 13 to 18 as 2 rules"}}},
      {"ACountOneTooMany",
       opening + "\nHELLO\n2\nHi.\n\nBEER\n1\nA pint.\n\nWINE\n1\nRed.\n",
       {{10,
         "this empty line is read as an answer, so \"BEER\" at line 11 is read as the context "
         "line of a rule: does the count at line 8 count one answer too many?"}}},
      {"ACountOneTooFew",
       hello + "Hello again.\n\nBEER\n1\nA pint.\n\nWINE\n1\nRed.\n",
       {{10,
         "\"Hello again.\" is read as the context line of a rule, with the empty line after it "
         "as the phrase: does the count of the rule before count one answer too few? The "
         "lines after it are read out of step too: lines 13 to 18 as 2 rules"}}},
      // Back in step where a fallback section begins: what follows is judged again.
      {"TheReadingComesBackInStep",
       hello + "\nBEER\n\nA pint.\nA half.\nCheers.\nNOMATCH\n1\nFine.\n\nwhisky\n1\nNeat.\n",
       {{12,
         "count line \"\" holds no number and counts 0: the rule has no answers and never "
         "fires; the lines after it are read out of step: lines 13 to 15 as 1 rule; was line "
         "13 meant as an answer?"},
        {20, "the trigger \"whisky\" holds small letters"}}},
      // A comment before a context line that Rufus's question fits is how a follow-up is written.
      {"ACommentBeforeAFollowUpIsNoShift",
       opening + "\nHELLO\n1\nCrisps with that?\n; the follow-up\nCrisps with that?\nYES\n1\n"
                 "Cheese and onion.\n",
       {}},
  };
  return table;
}

class ReadingShifts : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ReadingShifts, AreToldOnceWhereTheyStart) { testing::expect_case(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Fixtures, ReadingShifts, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace snug::authoring
