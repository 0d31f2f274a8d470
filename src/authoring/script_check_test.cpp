#include "authoring/script_check.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "authoring/loaded_script.h"
#include "support/check_cases.h"

namespace snug::authoring {
namespace {

using ::testing::HasSubstr;
using testing::CheckCase;
using testing::opening;

// The plain tests pass these as the first member of CheckSettings. They give a file name as the
// second and leave the word list null, so the search for triggers inside other words is skipped
// and a note says so.
const std::vector<Text>& endings = testing::ending_lines();

std::string repeated(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

// `times` lines "WORD 1.", "WORD 2." ...: a long list whose lines all differ.
std::string numbered(const std::string& word, int times) {
  // Counts from 1, so numbered("Hi", 21) ends with "Hi 21." and gives exactly the 21 lines that a
  // count line of 21 asks for. If the two numbers differed, the lines after them would be read out
  // of step and bring further warnings.
  std::string out;
  for (int i = 1; i <= times; ++i) out += word + " " + std::to_string(i) + ".\n";
  return out;
}

// 301 rules of four lines each from line 6, with triggers that do not contain one another.
std::string three_hundred_and_one_rules() {
  std::string out = opening;
  for (int k = 0; k < 301; ++k) {
    char trigger[8];
    // The leading zeros keep all triggers the same length. Without them W1 would be found inside
    // W10, and the later rule would be reported as shadowed by the earlier one. The longest text,
    // W300, takes five bytes with its NUL, so it fits the buffer.
    std::snprintf(trigger, sizeof trigger, "W%03d", k);
    // The empty first line is the rule's context, so the rule needs no line of Rufus's before it
    // and brings no warning about a context that nothing fits.
    out += std::string("\n") + trigger + "\n1\nYes, " + trigger + ".\n";
  }
  return out;
}

// A row gives a name, a script and the expected warnings as line and message, with an empty list
// for a script that must bring none. A message may be just part of the full text, as "byte order
// mark" is. Rows with an empty list matter as much as the others: they hold the checks back from
// warning about things an author may well mean, such as an empty phrase after a context.
const std::vector<CheckCase>& cases() {
  // The limit rows go just past their limits: 51 greetings for 50, 101 fallback answers for 100,
  // 21 answers for 20, 998 characters for 997. LineCutAtTheCap writes 10 characters more than the
  // 1048576 a line keeps. In CtrlZBeforeTheEnd the 13 bytes are the line feed after the Ctrl-Z,
  // then 6 for HELLO, 2 for the count and 4 for the answer, each with its line feed. Changing the
  // text of such a row means counting again.
  static const std::vector<CheckCase> table = {
      {"CleanScript",
       opening + "\nHELLO\n*ALIAS* HI \n1\nHi, *USER*.*LF*Sit down.\n"
                 "Hi, *USER*.\nHOW ARE YOU\n1\nFine, *grins*.\n",
       {}},
      {"CommentRightAfterNomatch",
       "1\nHello there.\nNOMATCH\n; two of them\nI SEE\nGO ON\n1\nRight.\n",
       {{4,
         "comment line right after \"NOMATCH\" is read as the fallback count and counts 0: no "
         "fallback answer is loaded; the lines after it are read out of step: lines 5 to 8 as 1 "
         "rule; was line 5 meant as a fallback answer?"}}},
      {"BlankAnswerCount",
       opening + "\nHELLO\n\nHi there.\nNice to see you.\n",
       {{8,
         "count line \"\" holds no number and counts 0: the rule has no answers and never "
         "fires; the lines after it are read out of step: lines 9 to 10 as 1 rule, cut short by "
         "the end of the file; was line 9 meant as an answer?"}}},
      {"WordAsAnswerCount",
       opening + "\nHELLO\ntwo\nHi there.\nNICE\n1\nYes.\n",
       {{8, "count line \"two\" holds no number and counts 0: the rule has no answers and never "
            "fires; the lines after it are read out of step: lines 9 to 12 as 1 rule; was line 9 "
            "meant as an answer?"}}},
      {"BlankGreetingCount",
       "\n1\nHello.\nNOMATCH\n1\nI see.\n",
       {{0, "no \"NOMATCH\" section"},
        {1,
         "count line \"\" holds no number and counts 0: no greeting is loaded; the lines after "
         "it are read out of step: lines 2 to 6 as 2 rules, the last cut short by the end of the "
         "file; was line 2 meant as a greeting?"}}},
      {"ExplicitZeroAnswers",
       opening + "\nHELLO\n0\n",
       {{8, "declares no answers and never fires"}}},
      {"SmallLettersInTriggers",
       opening + "\nHello\n*ALIAS* hi\n*ALIAS* HEY\n1\nHi.\n",
       {{7, "the trigger \"Hello\" holds small letters and never fires"},
        {8, "the trigger \"hi\" holds small letters"}}},
      {"EmptyPhraseWithoutContext",
       opening + "\n\"\"\n1\nWhatever.\n\nHELLO\n1\nHi.\n",
       {{7, "the trigger \"\" is found in every line: the rule answers everything"}}},
      {"EmptyPhraseAfterItsContextIsMeant", opening + "Hello there.\n\n1\nSo.\n", {}},
      {"AliasOfSpacesOnly",
       opening + "\nHELLO\n*ALIAS*  \n1\nHi.\n",
       {{8, "the trigger \" \" is found in every line"}}},
      {"NomatchLookalikes",
       opening + "NOMATCH \nHELLO\n1\nHi.\nnomatch\nBYE NOW\n1\nBye.\n",
       {{6, "\"NOMATCH \" is read as the context line of a rule, not as a fallback section"},
        {6, "no line Rufus can say fits the context \"NOMATCH \""},
        {10, "\"nomatch\" is read as the context line of a rule"},
        {10, "no line Rufus can say fits the context \"nomatch\""}}},
      {"AliasKeywordMisspelt",
       opening + "\nHELLO\n*alias* HI\n*ALIAS*HEY\n*NAME* X\n; a comment\n1\nHi.\n",
       {{8, "\"*alias* HI\" is ignored: an alias line begins with \"*ALIAS* \""},
        {9, "\"*ALIAS*HEY\" is ignored: an alias line begins with"},
        {10, "\"*NAME* X\" is ignored: the only attribute line is \"*ALIAS* \""}}},
      {"TooManyGreetings",
       "51\n" + numbered("Hi", 51) + "NOMATCH\n1\nI see.\n",
       {{1, "declares 51 greetings, more than the 50 a script may hold"}}},
      {"TooManyFallbacks",
       "1\nHello there.\nNOMATCH\n101\n" + numbered("Hm", 101),
       {{4, "declares 101 fallback answers, more than the 100"}}},
      {"TooManyAnswers",
       opening + "\nHELLO\n21\n" + numbered("Hi", 21),
       {{8, "declares 21 answers, more than the 20"}}},
      {"TooManyAliases",
       opening + "\nHELLO\n" + repeated("*ALIAS* HI\n", 11) + "1\nHi.\n",
       {{18, "more than 10 aliases in one rule"}}},
      {"RulesPastTheLimit",
       three_hundred_and_one_rules(),
       {{1206, "more than 300 rules: nothing from here on is loaded"}}},
      {"ContextNothingLeaves",
       opening + "Good evening.\nHELLO\n1\nHi.\n",
       {{6, "no line Rufus can say fits the context \"Good evening.\", so the rule never fires"}}},
      {"ContextOnlyAnEndingLeaves",
       opening + "Nice chatting\nHELLO\n1\nHi.\n",
       {{6, "the context \"Nice chatting\" fits only a closing line"}}},
      {"ContextFitsAnotherPartOfTheDay",
       "1\nGood *timeofday*.\nNOMATCH\n1\nI see.\nGood evening.\nHELLO\n1\nHi.\n",
       {}},
      {"ContextFitsTheKeptPartOfALongLine",
       // prev_line keeps 299 characters, so a context that differs only further on still fits.
       "1\n" + std::string(350, 'A') + "\nNOMATCH\n1\nI see.\n" + std::string(310, 'A') + "B" +
           std::string(9, 'A') + "\nHELLO\n1\nHi.\n",
       {}},
      {"ContextOnlyADeadRuleLeaves",
       opening + "\nhello\n1\nHi there.\nHi there.\nHOW\n1\nFine.\n",
       {{7, "the trigger \"hello\" holds small letters"},
        {10, "no line Rufus can say fits the context \"Hi there.\""}}},
      {"ShadowedByAnEarlierPhrase",
       opening + "\nHELLO\n1\nHi.\n\nHELLO THERE\n1\nHi there.\n",
       {{10,
         "answers only after the rule at line 6 is used up: its trigger \"HELLO\" is found "
         "wherever this rule's \"HELLO THERE\" is"}}},
      {"ShadowedByAnEarlierAliasInTheSameContext",
       opening + "hello THERE.\nHI\n*ALIAS* YES\n1\nHi.\nHello there.\nYES PLEASE\n1\nGood.\n",
       {{11, "answers only after the rule at line 6 is used up: its trigger \"YES\""}}},
      {"NotShadowedWhenTheEarlierRuleNeedsAContext",
       opening + "Hello there.\nHELLO\n1\nHi.\n\nHELLO THERE\n1\nHi there.\n",
       {}},
      {"NotShadowedWhenAnotherTriggerIsFree",
       opening + "\nHELLO\n1\nHi.\n\nHELLO THERE\n*ALIAS* HOWDY\n1\nHi there.\n",
       {}},
      {"MarkerSlips",
       opening + "\nHELLO\n1\n*Time* now, *nxet* *grins* *DeLaY* *lf* *TimeOfDay* *user*\n",
       {{9, "\"*Time*\" is no marker and is shown as written; did you mean *TIME*?"},
        {9, "\"*nxet*\" is no marker and is shown as written; did you mean *next*?"},
        {9, "did you mean *TIMEOFDAY* or *timeofday*?"}}},
      {"MarkerSlipInAGreeting",
       "1\nGood *Timeofday*.\nNOMATCH\n1\n*Object*? *OBJECTS*?\n",
       {{2, "\"*Timeofday*\" is no marker"},
        {5,
         "\"*OBJECTS*\" is no marker and is shown as written; did you mean *object*, *OBJECT* "
         "or *Object*?"}},
       {{5, "Rufus asks \"*Object*? *OBJECTS*?\", but no rule's context follows it up"}}},
      {"AliasLinesAmongAnswers",
       opening + "\nHELLO\n3\nHi.\n*ALIAS* HOWDY\nSay *ALIAS* twice.\n",
       {{10, "an alias line read as an answer: does the count at line 8 count too many?"},
        {11, "\"*ALIAS*\" is shown as written: it makes an alias only on a line between"}}},
      {"Utf8Text",
       "1\nCaf\xc3\xa9 time.\nNOMATCH\n1\nI see.\n",
       {{2,
         "the file looks like UTF-8, but scripts are read as code page 437, so these letters "
         "come out wrong; convert it with: iconv -f UTF-8 -t CP437 snugchat.dat > "
         "snugchat.dat.cp437 && mv snugchat.dat.cp437 snugchat.dat"}}},
      {"Utf8TextWithoutCodePage437Form",
       "1\nCaf\xc3\xa9.\nNOMATCH\n1\nTwo \xe2\x82\xac.\n",
       {{2, "(line 5 holds a character that code page 437 lacks, where iconv stops"}}},
      {"Utf8ByteOrderMark",
       "\xef\xbb\xbf; opening\n1\nHello there.\nNOMATCH\n1\nI see.\n",
       {{0, "no \"NOMATCH\" section"},
        {1, "byte order mark"},
        {1, "count line \"\xe2\x88\xa9\xe2\x95\x97\xe2\x94\x90; opening\" holds no number and "
            "counts 0: no greeting is loaded; the lines after it are read out of step: lines 2 to "
            "6 as 2 rules, the last cut short by the end of the file; was line 2 meant as a "
            "greeting?"}}},
      {"CodePage437Text", "1\nCaf\x82 time.\nNOMATCH\n1\nI see.\n", {}},
      // \xe0\x80\x80 would be an overlong UTF-8 form; in code page 437 it is three letters.
      {"CodePage437TextLikeAnOverlongForm", "1\nSay \xe0\x80\x80.\nNOMATCH\n1\nI see.\n", {}},
      {"CodePage437TextWithOneUtf8LikePair",
       "1\nCaf\xc3\xa9 and caf\x82.\nNOMATCH\n1\nI see.\n",
       {}},
      {"LastLineWithoutLineFeed",
       "1\nHello there.\nNOMATCH\n1\nI see.",
       {{5, "the last line has no line feed, so its last character \".\" is lost"}}},
      {"LastCountLineWithoutLineFeedLosesNothing", "1\nHello there.\nNOMATCH\n0", {}},
      {"CtrlZBeforeTheEnd",
       opening + "\x1a\nHELLO\n1\nHi.\n",
       {{6, "a Ctrl-Z ends the script here: the 13 bytes after it are never read"}}},
      {"CtrlZAtTheVeryEnd", opening + "\x1a", {}},
      {"NoFallbackSection",
       "1\nHello there.\n\nHELLO\n1\nHi.\n",
       {{0, "no \"NOMATCH\" section: the first line that no rule answers closes the bar"}}},
      {"OverlongLine",
       opening + "\nHELLO\n1\n" + std::string(998, 'x') + "\n",
       {{9, "longer than 997 characters"}}},
      {"LineCutAtTheCap",
       opening + "\nHELLO\n1\n" + std::string((1 << 20) + 10, 'x') + "\n",
       {{9, "longer than 1048576 characters, the most a line keeps: the rest of it is never read"}}},
  };
  // The table is static, so the reference stays valid after the return and later calls do not
  // build it again.
  return table;
}

// Only the TEST_P uses this fixture. The plain TESTs share its name but not the class; this does
// not clash, because the parameterised suite is registered with its prefix, as
// Fixtures/CheckScript.
class CheckScript : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckScript, ReportsExactlyTheExpectedWarnings) { testing::expect_case(GetParam()); }

// The row's name ends the test's name, as in
// Fixtures/CheckScript.ReportsExactlyTheExpectedWarnings/CleanScript. GoogleTest therefore needs
// each name to be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Fixtures, CheckScript, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// Whether a comment among a rule's answers kills the rule depends on where the shuffle puts its
// empty slot; the warning must say what this very script's shuffle does.
TEST(CheckScript, CommentAmongAnswersTellsWhatTheShuffleDid) {
  // Counts how often each outcome came up, so that the end of the test can tell whether both
  // branches were really taken.
  int told_never = 0, told_later = 0;
  for (int answers = 2; answers <= 6; ++answers) {
    const std::string script = opening + "\nHELLO\n" + std::to_string(answers) + "\n; spare\n" +
                               numbered("Hi", answers - 1);
    const CheckReport report = check_script(script, {endings, "snugchat.dat"});
    // An assertion that stops the test, since the lines below read warnings[0].
    ASSERT_EQ(report.warnings.size(), 1u) << answers;
    EXPECT_EQ(report.warnings[0].line, 9);
    EXPECT_THAT(report.warnings[0].message,
                HasSubstr("comment line among the answers of the rule at line 6 takes an answer "
                          "slot and leaves it empty"));
    // Loads the same script again, apart from the check, and looks at where the empty slot went.
    // This works as a reference only while loading the same script shuffles it the same way each
    // time.
    const bool slot_0_empty = !load_script(script, 12, nullptr).rules[0].response[0];
    if (slot_0_empty) {
      ++told_never;
      EXPECT_THAT(report.warnings[0].message, HasSubstr("so the rule never fires"));
    } else {
      ++told_later;
      EXPECT_THAT(report.warnings[0].message, HasSubstr("can shuffle it into slot 0"));
    }
  }
  // The fixtures show both outcomes.
  EXPECT_GT(told_never, 0);
  // If a change to the shuffle sent all five scripts down one branch, the other message would go
  // untested, and one of these two would fail. The range of answer counts then needs widening.
  EXPECT_GT(told_later, 0);
}

// The greeting count says 2, but one of its lines is a comment, so one greeting is left. The
// aliases are HI and HOWDY, and the answers are 2 from the first rule and 1 from the second;
// greetings and fallback answers are not counted among them.
TEST(CheckScript, SummaryCountsWhatTheConversationCanReach) {
  const CheckReport report = check_script(
      "2\nHello.\n; a spare greeting\nNOMATCH\n2\nI see.\nGo on.\n"
      "\nHELLO\n*ALIAS* HI\n*ALIAS* HOWDY\n2\nHi.\nHey.\n\nBYE NOW\n1\nBye.\n",
      {endings, "snugchat.dat"});
  EXPECT_EQ(report.summary.greetings, 1);
  EXPECT_EQ(report.summary.rules, 2);
  EXPECT_EQ(report.summary.fallbacks, 2);
  EXPECT_EQ(report.summary.aliases, 2);
  EXPECT_EQ(report.summary.answers, 3);
}

// However few findings are kept, they are the earliest of the full report in its order, even
// though the checks tell them out of line order: the encoding of the last line is told first,
// and on that line before its missing line feed. Without a word list a note is told at line 0.
TEST(CheckScript, KeepsTheEarliestFindingsByLineAndCountsTheRest) {
  const std::string script =
      "1\nHello there.\nNOMATCH\n1\nI see.\n\n\" HELLO \"\n*X\n*X\n*X\n1\nHi.\n\n"
      "Hello\n1\nCaf\xc3\xa9";
  // The full report, under the default limit, is what each shortened report below is measured
  // against.
  const CheckReport all = check_script(script, {endings, "snugchat.dat"});
  ASSERT_EQ(all.warnings.size(), 6u);
  ASSERT_EQ(all.notes.size(), 1u);
  EXPECT_EQ(all.warnings[0].line, 8);
  EXPECT_EQ(all.warnings[4].line, 16);
  EXPECT_EQ(all.warnings[5].line, 16);
  EXPECT_THAT(all.warnings[4].message, HasSubstr("UTF-8"));
  for (size_t kept = 0; kept <= all.warnings.size(); ++kept) {
    CheckSettings settings{endings, "snugchat.dat"};
    settings.most_kept = kept;
    const CheckReport report = check_script(script, settings);
    EXPECT_EQ(report.warnings_found, 6) << kept;
    EXPECT_EQ(report.notes_found, 1) << kept;
    // Must stop the test on a mismatch, because the loop below indexes the vector up to `kept`.
    ASSERT_EQ(report.warnings.size(), kept);
    for (size_t i = 0; i < kept; ++i) {
      EXPECT_EQ(report.warnings[i].line, all.warnings[i].line) << kept << " " << i;
      EXPECT_EQ(report.warnings[i].message, all.warnings[i].message) << kept << " " << i;
    }
    // Notes have a limit of their own, so the single note is lost only at 0, however many warnings
    // there are.
    EXPECT_EQ(report.notes.size(), std::min<size_t>(kept, 1)) << kept;
  }
}

}  // namespace
}  // namespace snug::authoring
