/*
 * Checks how script text becomes the greeting, rule and fallback tables, mostly by loading small
 * scripts given as strings and reading the shared state afterwards. Each such test goes through
 * load, which resets that state first, so no test sees the tables of another. Answers and
 * fallbacks are shuffled while loading, so tests with several of them compare sorted texts or
 * numbers of texts. Other tests call parse_count, trim_quotes and expand_load_markers directly,
 * without a script.
 */
#include "script/loader.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "common/state.h"
#include "script/count_line.h"
#include "script/load_markers.h"
#include "script/quote_trim.h"

namespace snug::script {
namespace {

// The hour has to be set before the loader runs, because the part of the day is written into a
// greeting as it is stored, not when it is said.
void load(const std::string& bytes, int hour = 20) {
  reset_state();
  state().clock_time.hour = uint8_t(hour);
  ScriptReader reader(bytes);
  // Both stages share one reader: the rules begin at the line where the greetings stopped, so the
  // order of the two calls matters.
  load_greetings(reader);
  load_rules(reader);
}

// Skips empty slots and keeps the order of the rest, so the size of the result is the number of
// texts, which may be less than the count in the script.
std::vector<std::string> filled(const std::vector<Slot>& slots) {
  std::vector<std::string> out;
  for (const Slot& s : slots)
    if (s) out.push_back(s->text);
  return out;
}

const char* const layout_example =
    "; opening lines\n"
    "2\n"
    "Good *timeofday*. What can I get you?\n"
    "Evening all. What will it be?\n"
    "NOMATCH\n"
    "3\n"
    "I see.\n"
    "; this comment takes fallback slot 1 and leaves it empty\n"
    "Go on, I'm listening.\n"
    "\n"
    "HELLO\n"
    "*ALIAS* HI THERE\n"
    "*ALIAS* HOWDY\n"
    "2\n"
    "Hello to you too.\n"
    "Nice to see you.*LF*Take a seat.\n"
    "Hello to you too.\n"
    "HOW ARE YOU\n"
    "1\n"
    "Fine, now that you ask.\n";

TEST(Loader, ReadsTheLayoutExample) {
  // Hour 14 makes *timeofday* in the first greeting "afternoon".
  load(layout_example, 14);
  const State& s = state();
  EXPECT_EQ(s.greeting_count, 2);
  EXPECT_EQ(s.greetings[0]->text, "Good afternoon. What can I get you?");
  EXPECT_EQ(s.greetings[0]->line, 3);
  EXPECT_EQ(s.nomatch_count, 3);
  // Three slots shuffled: two texts and the empty slot of the comment, in some order.
  auto fallbacks = filled(s.nomatch);
  std::sort(fallbacks.begin(), fallbacks.end());
  EXPECT_EQ(fallbacks, (std::vector<std::string>{"Go on, I'm listening.", "I see."}));
  ASSERT_EQ(s.rule_count, 2);

  const Rule& hello = s.rules[0];
  EXPECT_FALSE(hello.context);
  EXPECT_EQ(hello.phrase.text, "HELLO");
  EXPECT_EQ(hello.line, 10);
  EXPECT_EQ(hello.alias[0]->text, "HI THERE");
  EXPECT_EQ(hello.alias[1]->text, "HOWDY");
  // Aliases fill their slots in file order, and the first empty slot follows the last alias.
  EXPECT_FALSE(hello.alias[2]);
  auto answers = filled(hello.response);
  std::sort(answers.begin(), answers.end());
  EXPECT_EQ(answers,
            (std::vector<std::string>{"Hello to you too.", "Nice to see you.\n\rTake a seat."}));

  const Rule& how = s.rules[1];
  // An assertion that stops the test, since the next line dereferences the context.
  ASSERT_TRUE(how.context);
  EXPECT_EQ(how.context->text, "Hello to you too.");
  EXPECT_EQ(how.phrase.text, "HOW ARE YOU");
  EXPECT_EQ(filled(how.response), std::vector<std::string>{"Fine, now that you ask."});
}

TEST(Loader, ShufflesTheSameWayOnEveryRun) {
  const std::string script =
      "0\nX\n10\na\nb\nc\nd\ne\nf\ng\nh\ni\nj\nNOMATCH\n5\n1\n2\n3\n4\n5\n";
  load(script);
  // Both are copies, because the second load resets the state they are taken from.
  const auto first = state().rules[0].response;
  const auto first_fallbacks = state().nomatch;
  load(script);
  EXPECT_EQ(state().rules[0].response, first);
  EXPECT_EQ(state().nomatch, first_fallbacks);
  // And it is a real shuffle of the ten answers.
  std::vector<std::string> order = filled(first);
  EXPECT_NE(order, (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}));
}

// The expected counts are 16-bit and signed, as a script's count may wrap or be negative: one case
// expects -3 fallbacks.
struct LayoutCase {
  const char* name;
  std::string script;
  int16_t rules, greetings, fallbacks;
  std::vector<std::string> phrases;  // of the loaded rules, in order
};

// GoogleTest finds this by its name and then prints a failing case by its short name instead of
// its raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }

class LayoutPitfalls : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutPitfalls, AreReadByPosition) {
  const LayoutCase& c = GetParam();
  load(c.script);
  EXPECT_EQ(state().rule_count, c.rules);
  EXPECT_EQ(state().greeting_count, c.greetings);
  EXPECT_EQ(state().nomatch_count, c.fallbacks);
  std::vector<std::string> phrases;
  // Goes up to rule_count only, so a rule cut short by the end of the file is left out.
  for (int i = 0; i < state().rule_count; ++i) phrases.push_back(state().rules[size_t(i)].phrase.text);
  EXPECT_EQ(phrases, c.phrases);
}

// Each script is read by counting lines. In "count_starting_with_a_word", "three" counts 0, so the
// blank line after it is already the context of NEXT. In "counts_wrap_as_16_bits", 65537 - 65536
// leaves 1 greeting. In "negative_fallback_count", -3 reads no fallback line but stays as the
// count, and the blank line begins the rule HI. The names become part of the test names, so they
// must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Loader, LayoutPitfalls,
    ::testing::Values(
        LayoutCase{"blank_first_line_counts_zero", "\n\nHI\n0\n", 1, 0, 0, {"HI"}},
        LayoutCase{"comments_before_count_are_skipped", ";a\n;b\n1\nhello\n", 0, 1, 0, {}},
        // The comment is read as the fallback count 0 and the fallback lines become a rule.
        LayoutCase{"comment_after_nomatch", "0\nNOMATCH\n;x\nctx\nPHRASE\n0\n", 1, 0, 0, {"PHRASE"}},
        LayoutCase{"nomatch_with_space_is_a_context", "0\nNOMATCH \nHI\n0\n", 1, 0, 0, {"HI"}},
        LayoutCase{"lower_case_nomatch_is_a_context", "0\nnomatch\nHI\n0\n", 1, 0, 0, {"HI"}},
        // An extra empty line where a rule begins becomes its (empty) phrase; the real phrase is
        // then the count line, counting 0.
        LayoutCase{"extra_blank_line_is_the_phrase", "0\n\n\nHI\nctx2\nP2\n0\n", 2, 0, 0, {"", "P2"}},
        // A blank line after the phrase is its count line (0): the answers become rules.
        LayoutCase{"blank_after_phrase", "0\n\nHI\n\nA1\nA2\n0\n", 2, 0, 0, {"HI", "A2"}},
        LayoutCase{"count_starting_with_a_word", "0\n\nHI\nthree\n\nNEXT\n0\n", 2, 0, 0, {"HI", "NEXT"}},
        LayoutCase{"digits_then_words", "0\n\nHI\n1 answer\nyes\n", 1, 0, 0, {"HI"}},
        LayoutCase{"quoted_phrase_keeps_spaces", "0\n\n\" BAR \" ignored\n0\n", 1, 0, 0, {" BAR "}},
        LayoutCase{"only_quotes_is_empty", "0\n\n\"\"\"\n0\n", 1, 0, 0, {""}},
        LayoutCase{"comments_before_phrase", "0\n\n;c\n;d\nHI\n0\n", 1, 0, 0, {"HI"}},
        LayoutCase{"file_ends_after_greetings", "1\nhello\n", 0, 1, 0, {}},
        LayoutCase{"rule_cut_short_is_not_counted", "0\n\nHI\n0\n\nHO\n2\nx\n", 1, 0, 0, {"HI"}},
        LayoutCase{"crlf_and_ctrl_z", "0\r\n\r\nHI\r\n0\r\n\x1a\nJUNK\n0\n", 1, 0, 0, {"HI"}},
        LayoutCase{"last_line_without_line_feed_loses_a_character", "0\n\nHELLO\n0\n\nHIX", 1, 0, 0,
                   {"HELLO"}},
        LayoutCase{"counts_wrap_as_16_bits", "65537\na\n", 0, 1, 0, {}},
        LayoutCase{"negative_fallback_count", "0\nNOMATCH\n-3\n\nHI\n0\n", 1, 0, -3, {"HI"}}),
    [](const auto& info) { return std::string(info.param.name); });

// An alias line needs "*ALIAS*" in capitals and a space after it. The four lines before the right
// one take no alias slot, so YO lands in slot 0, and the text after its closing quote is cut.
TEST(Loader, AttributeLinesOtherThanAliasesAreIgnored) {
  load("0\n\nHI\n*alias* LOWER\n*ALIAS*NOSPACE\n*ANYTHING\n;note\n*ALIAS* \"YO\" there\n1\nok\n");
  const Rule& r = state().rules[0];
  EXPECT_EQ(r.alias[0]->text, "YO");
  EXPECT_FALSE(r.alias[1]);
  EXPECT_EQ(r.response[0]->text, "ok");
}

TEST(Loader, CommentAmongAnswersLeavesAnEmptySlotInTheCount) {
  load("0\n\nHI\n2\n;gap\nanswer\n");
  EXPECT_EQ(filled(state().rules[0].response), std::vector<std::string>{"answer"});
  // The comment uses up one of the two answers counted. Were it skipped instead, the loader would
  // meet the end of the file while looking for a second answer, and the rule would not count.
  EXPECT_EQ(state().rule_count, 1);
}

// The script holds R0 to R300, one rule too many. Reading stops after R299, so the fallback
// section behind the rules is never reached and its count stays 0.
TEST(Loader, StopsAfterThe300thRule) {
  std::string script = "0\n";
  for (int i = 0; i < 301; ++i) script += "\nR" + std::to_string(i) + "\n0\n";
  script += "NOMATCH\n1\nnever\n";
  load(script);
  EXPECT_EQ(state().rule_count, 300);
  EXPECT_EQ(state().nomatch_count, 0);
  EXPECT_EQ(state().rules[299].phrase.text, "R299");
}

// The second section writes only slot 0. The first was shuffled, so which of a, b and c gives way
// to z is not fixed, and only the number of texts is checked.
TEST(Loader, ASecondShorterFallbackSectionLeavesEarlierLinesAboveItsCount) {
  load("0\nNOMATCH\n3\na\nb\nc\nNOMATCH\n1\nz\n");
  EXPECT_EQ(state().nomatch_count, 1);
  EXPECT_EQ(state().nomatch[0]->text, "z");
  EXPECT_EQ(filled(state().nomatch).size(), 3u);  // z and two lines of the first section
}

TEST(Loader, CountsAboveTheCapacitiesAreHonouredWithoutOverflow) {
  std::string script = "60\n";
  for (int i = 0; i < 60; ++i) script += "g" + std::to_string(i) + "\n";
  script += "\nHI\n";
  for (int i = 0; i < 12; ++i) script += "*ALIAS* A" + std::to_string(i) + "\n";
  script += "25\n";
  for (int i = 0; i < 25; ++i) script += "r" + std::to_string(i) + "\n";
  script += "NOMATCH\n120\n";
  for (int i = 0; i < 120; ++i) script += "f" + std::to_string(i) + "\n";
  load(script);
  EXPECT_EQ(filled(state().greetings).size(), 60u);
  EXPECT_EQ(state().greetings[59]->text, "g59");
  EXPECT_EQ(filled(state().rules[0].alias).size(), 12u);
  EXPECT_EQ(filled(state().rules[0].response).size(), 25u);
  EXPECT_EQ(filled(state().nomatch).size(), 120u);
  // The table keeps at least one slot more than the 120 fallbacks counted.
  EXPECT_GE(state().nomatch.size(), 121u);
}

// 32767 is the largest count 16 bits can hold; 32768 would wrap to -32768.
TEST(Loader, TheLongestFallbackSectionIsShuffledKeepingEveryLineOnce) {
  // 32,767 lines after a rule: the draw for the number of swaps is over 100, not the count.
  std::string script = "0\n\nHELLO\n1\nhi\nNOMATCH\n32767\n";
  for (int i = 0; i < 32767; ++i) script += "f" + std::to_string(i) + "\n";
  load(script);
  std::vector<std::string> lines = filled(state().nomatch);
  ASSERT_EQ(lines.size(), 32767u);
  EXPECT_NE(lines.front(), "f0");
  std::sort(lines.begin(), lines.end());
  // Sorting brings equal lines together, so finding no equal neighbours among 32767 texts means
  // none was lost or doubled by the swaps.
  EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end());
}

TEST(Loader, NulBytesAndLongLinesAreKeptSafely) {
  std::string script = "1\n";
  // The length is given because a string built from the literal alone would end at the NUL.
  script += std::string("ab\0cd", 5) + "\n";
  script += "\n" + std::string(5000, 'X') + "\n0\n";
  load(script);
  EXPECT_EQ(state().greetings[0]->text, "abcd");
  EXPECT_EQ(state().rules[0].phrase.text, std::string(5000, 'X'));
}

// Blanks and a sign may come before the digits, and the first other character ends the number;
// without digits it is 0. Values wrap to 16 bits: 70000 - 65536 = 4464.
TEST(CountLine, ParsesLikeADecimalNumber) {
  const std::pair<const char*, int> cases[] = {
      {"12\n", 12}, {"  7 rules\n", 7}, {"+3", 3}, {"-4", -4}, {"\t\n", 0}, {"three", 0},
      {"; comment", 0}, {"32767", 32767}, {"32768", -32768}, {"70000", 70000 - 65536}, {"", 0}};
  for (const auto& [text, value] : cases) EXPECT_EQ(parse_count(text), value) << text;
}

// In the case with three leading quotes, those go first, leaving X"Y, and the next quote then cuts
// the text to X.
TEST(QuoteTrim, RemovesLeadingQuotesAndCutsAtTheNext) {
  const std::pair<const char*, const char*> cases[] = {
      {"HELLO", "HELLO"},       {"\"HELLO\"", "HELLO"},  {"\" HI \"", " HI "},
      {"\"\"\"X\"Y", "X"},      {"AB\"CD", "AB"},        {"\"A\" \"B\"", "A"},
      {"\"\"", ""},             {"", ""},                {"\"", ""}};
  for (const auto& [in, out] : cases) {
    Text t = in;
    trim_quotes(t);
    EXPECT_EQ(t, out) << in;
  }
}

// Morning lasts to hour 11, afternoon runs from 12 to 17, and 18 is evening. *TIMEOFDAY* follows
// the case of its marker and stays as written in mixed case, while *LF* is taken in any case. A
// marker without its closing star is left alone.
TEST(LoadMarkers, ReplaceLineBreaksAndThePartOfTheDay) {
  struct Case {
    const char* in;
    int hour;
    const char* out;
  } cases[] = {
      {"Good *TIMEOFDAY*", 11, "Good MORNING"},       {"*TIMEOFDAY*", 12, "AFTERNOON"},
      {"*timeofday*", 17, "afternoon"},               {"a *timeofday* b", 18, "a evening b"},
      {"*timeofday*", 0, "morning"},                  {"*TimeOfDay*", 14, "*TimeOfDay*"},
      {"a*LF*b", 9, "a\n\rb"},                        {"*lf**Lf*", 9, "\n\r\n\r"},
      {"end*LF*", 9, "end\n\r"},                      {"**LF*", 9, "*\n\r"},
      {"*LF", 9, "*LF"},                              {"", 9, ""},
      {"*keyword* *TIME*", 9, "*keyword* *TIME*"},
  };
  for (const auto& c : cases) {
    Text t = c.in;
    expand_load_markers(t, c.hour);
    EXPECT_EQ(t, c.out) << c.in << " at " << c.hour;
  }
}

// Markers are expanded in greetings and answers, but these three texts are stored as written.
TEST(Loader, ContextPhraseAndAliasKeepTheirMarkers) {
  load("0\nSay *LF* here\n*LF*\n*ALIAS* *TIMEOFDAY*\n0\n");
  const Rule& r = state().rules[0];
  EXPECT_EQ(r.context->text, "Say *LF* here");
  EXPECT_EQ(r.phrase.text, "*LF*");  // a phrase line beginning with "*" is still the phrase
  EXPECT_EQ(r.alias[0]->text, "*TIMEOFDAY*");
}

}  // namespace
}  // namespace snug::script
