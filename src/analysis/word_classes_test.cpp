/*
 * Pins the nine word tables and the seven membership tests over them. One array of table cases
 * drives two of the tests, which check the shape of the tables and look up their entries; the
 * others use fixed words, so a changed size, a moved pinned entry or a looser comparison fails
 * here.
 */
#include "analysis/word_classes.h"

#include <gtest/gtest.h>

#include "common/text.h"

namespace snug::analysis {
namespace {

struct TableCase {
  const char* name;
  std::span<const std::string_view> table;
  size_t count;
  int (*test)(std::string_view);  // null for the tables that object extraction scans itself
};

// Folds a copy and leaves the table entry alone: "DRINK" gives "drink", which a membership test
// must fold back to find.
Text lower(std::string_view word) {
  Text out(word);
  for (char& c : out) c = lower_ascii(c);
  return out;
}

// Copies spans defined in another source file, so those must be set before this array is
// initialised; an empty copy would fail the count check. The counts include repeated entries.
const TableCase tables[] = {
    {"verb_words", verb_words, 145, is_verb},
    {"question_words", question_words, 20, nullptr},
    {"function_words", function_words, 33, is_function_word},
    {"adjective_words", adjective_words, 50, nullptr},
    {"size_words", size_words, 9, is_size},
    {"colour_words", colour_words, 14, is_colour},
    {"quantity_words", quantity_words, 37, is_quantity},
    {"pronoun_words", pronoun_words, 12, is_pronoun},
    {"place_words", place_words, 20, is_place_word},
};

TEST(WordTables, HoldTheirCountsOfUpperCaseWords) {
  for (const TableCase& t : tables) {
    EXPECT_EQ(t.table.size(), t.count) << t.name;
    for (std::string_view entry : t.table) {
      EXPECT_FALSE(entry.empty()) << t.name;
      // "FRIGHTENING" has exactly 11 letters, so the bound leaves no room for a longer word.
      EXPECT_LE(entry.size(), 11u) << t.name << ": " << entry;
      for (char c : entry) EXPECT_TRUE(c >= 'A' && c <= 'Z') << t.name << ": " << entry;
    }
  }
}

TEST(WordTables, HoldEntriesInTheirPlaces) {
  struct Entry {
    std::span<const std::string_view> table;
    size_t index;
    std::string_view word;
  };
  // Positions matter as well as contents: "KEEP" stands at both 10 and 14 and "DRINK" at both 44
  // and 58, so dropping a repeat would shift what follows. Index 144 is the last of 145 verbs.
  const Entry entries[] = {
      {verb_words, 0, "LIKE"},
      {verb_words, 10, "KEEP"},
      {verb_words, 14, "KEEP"},
      {verb_words, 44, "DRINK"},
      {verb_words, 58, "DRINK"},
      {verb_words, 144, "WORRIES"},
      {question_words, 0, "WHAT"},
      {question_words, 19, "IF"},
      {function_words, 0, "IS"},
      {function_words, 32, "KNOWS"},
      {adjective_words, 6, "FRIGHTENING"},
      {adjective_words, 49, "BETTER"},
      {size_words, 8, "TINY"},
      {colour_words, 13, "CYAN"},
      {quantity_words, 31, "FOURTY"},
      {quantity_words, 36, "NINETY"},
      {pronoun_words, 7, "I"},
      {pronoun_words, 11, "ME"},
      {place_words, 19, "THERE"},
  };
  for (const Entry& e : entries) {
    // Asserted rather than expected, because indexing a span past its end is undefined; the test
    // stops here instead.
    ASSERT_LT(e.index, e.table.size()) << e.word;
    EXPECT_EQ(e.table[e.index], e.word) << "entry " << e.index;
  }
}

TEST(MembershipTests, FindEveryEntryOfTheirOwnTableInEitherCase) {
  for (const TableCase& t : tables) {
    if (!t.test) continue;
    for (std::string_view entry : t.table) {
      EXPECT_EQ(t.test(entry), 1) << t.name << ": " << entry;
      EXPECT_EQ(t.test(lower(entry)), 1) << t.name << ": " << entry;
    }
  }
}

// Rows are filled by position, and this column order differs from that of the table cases above.
struct WordCase {
  const char* word;
  int verb, function, quantity, colour, size, place, pronoun;
};

// Each word goes through all seven functions, so the zeros count too: "DOWN" must be both a verb
// and a place word and nothing else.
TEST(MembershipTests, CompareWholeWordsFoldingOnlyLetters) {
  const WordCase cases[] = {
      // word          verb func qty col size place pron
      {"DRINK", 1, 0, 0, 0, 0, 0, 0},
      {"Drink", 1, 0, 0, 0, 0, 0, 0},
      {"DRINKS", 0, 0, 0, 0, 0, 0, 0},  // no plurals or inflections
      {"DRINKING", 0, 0, 0, 0, 0, 0, 0},
      {"DRIN", 0, 0, 0, 0, 0, 0, 0},  // no prefixes
      {"FOURTY", 0, 0, 1, 0, 0, 0, 0},
      {"FORTY", 0, 0, 0, 0, 0, 0, 0},
      {"BIG", 0, 0, 0, 0, 1, 0, 0},
      {"BIG-", 0, 0, 0, 0, 0, 0, 0},  // an attached character keeps it out
      {"'BIG", 0, 0, 0, 0, 0, 0, 0},
      {"BIG\n", 0, 0, 0, 0, 0, 0, 0},
      {"", 0, 0, 0, 0, 0, 0, 0},
      {"IT", 0, 0, 0, 0, 0, 0, 0},
      {"HERE", 0, 0, 0, 0, 0, 0, 0},
      {"THERE", 0, 0, 0, 0, 0, 1, 0},
      {"I", 0, 0, 0, 0, 0, 0, 1},
      {"i", 0, 0, 0, 0, 0, 0, 1},
      {"DOWN", 1, 0, 0, 0, 0, 1, 0},  // in two tables
      {"COME", 1, 1, 0, 0, 0, 0, 0},
      {"silver", 0, 0, 0, 1, 0, 0, 0},
      {"THE", 0, 1, 0, 0, 0, 0, 0},
  };
  for (const WordCase& c : cases) {
    EXPECT_EQ(is_verb(c.word), c.verb) << c.word;
    EXPECT_EQ(is_function_word(c.word), c.function) << c.word;
    EXPECT_EQ(is_quantity(c.word), c.quantity) << c.word;
    EXPECT_EQ(is_colour(c.word), c.colour) << c.word;
    EXPECT_EQ(is_size(c.word), c.size) << c.word;
    EXPECT_EQ(is_place_word(c.word), c.place) << c.word;
    EXPECT_EQ(is_pronoun(c.word), c.pronoun) << c.word;
  }
}

// Only a-z fold: a code page 437 letter and an ASCII character next to the letters do not.
TEST(MembershipTests, FoldNoOtherCharacters) {
  EXPECT_EQ(is_size("B\x8b"
                    "G"),
            0);                   // i with diaeresis in code page 437
  // The backquote (0x60) and "@" (0x40) are 32 apart, just as "a" and "A" are, so a fold range
  // starting one too early would turn one into the other.
  EXPECT_EQ(is_pronoun("`"), 0);  // the character before a
  EXPECT_EQ(is_pronoun("@"), 0);  // the character before A
}

}  // namespace
}  // namespace snug::analysis
