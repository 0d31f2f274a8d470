// Triggers that fire inside other words, found with a small word list, and the triggers that must
// stay quiet: the forms of their own word, whole-word triggers with their spaces.
#include <sstream>

#include "support/check_cases.h"
#include "support/test_support.h"

namespace snug::authoring {
namespace {

using testing::CheckCase;
using testing::opening;

// In the shape of Debian's lists: names capitalised, possessives, contractions.
const WordList& words() {
  static const WordList list(
      "Book\nbeer\nbeers\nbegin\nbook\nbook's\ncan\ncan't\neyes\ngin\nginger\ngiving\ngran\n"
      "grand\ngrandmother\ngrant\nhappier\nhappy\njoke\nliked\nlikes\nliking\nlike\nlook\nlooks\n"
      "looked\nmother\nokay\nthank\nthankful\nthanks\nthanksgiving\ntook\nunhappy\nyes\nJohn\n");
  return list;
}

// A rule with the given phrase, line 7 (and any aliases after it).
std::string rule(const std::string& phrase_and_aliases) {
  return opening + "\n" + phrase_and_aliases + "\n1\nRight you are.\n";
}

const std::vector<CheckCase>& cases() {
  static const std::vector<CheckCase> table = {
      {"AWordThatEndsWithTheTrigger",
       rule("HELLO\n*ALIAS* OK "),
       {{8,
         "alias \"OK \" also fires inside LOOK, BOOK and TOOK; a space before it keeps it to "
         "whole words (and misses the line's first word)"}}},
      {"TheLastWordCutByLongerWords",
       rule("MY GRAN"),
       {{7,
         "phrase \"MY GRAN\" also fires inside GRAND, GRANT and GRANDMOTHER; a space after it "
         "keeps it to whole words"}}},
      {"BothSides",
       rule("GIN"),
       {{7,
         "phrase \"GIN\" also fires inside BEGIN and GINGER; a space on each side keeps it to "
         "whole words (and misses the line's first word)"}}},
      {"AContractionIsAnotherWord",
       rule("I CAN"),
       {{7, "phrase \"I CAN\" also fires inside CAN'T"}}},
      {"AWordInsideAnother", rule("HAPPY"), {{7, "phrase \"HAPPY\" also fires inside UNHAPPY"}}},
      {"EachTriggerLineIsTold",
       rule("GIN\n*ALIAS* GIN") + "\nGIN\n1\nNeat.\n",
       {{7, "phrase \"GIN\" also fires inside"},
        {8, "alias \"GIN\" also fires inside"},
        {11, "the rule answers only after the rule at line 6 is used up"},
        {12, "phrase \"GIN\" also fires inside"}}},
      // Quiet: forms of the trigger's own word, a compound that begins with one, spaces that
      // keep a trigger to whole words, and the words a list marks as names or possessives.
      {"TheFormsOfItsWordAreQuiet", rule("THANK"), {}},
      {"EndingsWithSpellingChangesAreQuiet", rule("LIKE\n*ALIAS* HAPPI\n*ALIAS* BEER"), {}},
      {"ALeadingSpaceIsQuiet", rule(" HAPPY"), {}},
      {"ATrailingSpaceIsQuiet", rule("I CAN \n*ALIAS* MY GRAN "), {}},
      {"SpacesOnBothSidesAreQuiet", rule(" GIN \n*ALIAS* \" OK \""), {}},
      {"NamesAndPossessivesAreNoWords", rule("BOOK\n*ALIAS* JOHN"), {}},
      {"AShortLastWordAfterOthersIsNotJudged", rule("LOOK AT THE\n*ALIAS* CAN I"), {}},
      {"ATriggerThatNeverFiresIsToldAsSuch",
       rule("gin"),
       {{7, "the trigger \"gin\" holds small letters and never fires"}}},
  };
  return table;
}

class TriggersInsideWords : public ::testing::TestWithParam<CheckCase> {};

TEST_P(TriggersInsideWords, AreNamedWithUpToThreeWords) {
  testing::expect_case(GetParam(), &words());
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TriggersInsideWords, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TriggersInsideWords, WithoutAWordListTheCheckSaysOnceThatItWasSkipped) {
  testing::TempDir dir;
  testing::write_file(dir / "bar.dat", rule("GIN\n*ALIAS* OK") + "\nWINE\n1\nRed or white.\n");
  std::ostringstream out, err;
  const int status = run_check((dir / "bar.dat").string(), testing::ending_lines(), out, err,
                               (dir / "no-words").string());
  EXPECT_EQ(status, 0);  // a note is no warning
  EXPECT_EQ(out.str(), (dir / "bar.dat").string() +
                           ": note: the check for triggers that fire inside other words was "
                           "skipped: no word list at " +
                           (dir / "no-words").string() +
                           " (Debian's wamerican or wbritish installs one)\n" +
                           (dir / "bar.dat").string() +
                           ": 1 greeting, 2 rules, 1 fallback, 1 alias, 2 answers; no warnings, 1 "
                           "note\n");
  EXPECT_EQ(err.str(), "");
}

}  // namespace
}  // namespace snug::authoring
