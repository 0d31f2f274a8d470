#include "engine/rule_matching.h"

#include <gtest/gtest.h>

#include <random>

namespace snug::engine {
namespace {

TEST(ContextTest, ComparesAsManyCharactersAsTheLengthRuleGives) {
  struct Case {
    const char *prev, *context;
    bool passes;
  } cases[] = {
      {"Hello there.", "hello there.", true},  // n = 11: case ignored, last characters not compared
      {"Hello there.", "Hello there!", true},
      {"Hello there.", "Hello", true},         // n = 4: the first four characters agree
      {"Hello", "Hello there", true},          // n = 4: a longer context fits a shorter line
      {"Hello?", "Hellx", false},              // C = P - 1: n = 5, the whole context compared
      {"Hello?", "Hello", true},
      {"", "A", true},                         // n = 0 always passes
      {"", "AB", false},                       // empty prev_line: n = C - 1 = 1
      {"Hi", "Ha", true},                      // n = 1: only the H
      {"Hi", "Xa", false},
      {"Hi", "Hi there, friend", true},
      {"Hello", "Help", false},                // n = 4: "Help" against "Hell"
      {"Hello there.", "Hello thXre.", false},
      {"What'll it be?", "WHAT'LL IT BE?", true},
      {"Caf\x82 au lait", "CAF\x82 AU LAIT", true},   // only a-z fold; 0x82 matches itself
      {"Caf\x82 au lait", "CAF\x90 AU LAIT", false},  // 0x90 is no case of 0x82 here
  };
  for (const auto& c : cases)
    EXPECT_EQ(context_matches(c.context, c.prev), c.passes) << c.prev << " / " << c.context;
}

TEST(LinePairs, TurnAwayOnlyTriggersThatCannotOccur) {
  const LinePairs pairs("I LIKE A COLD BEER ");
  EXPECT_TRUE(pairs.may_hold("COLD BEER"));
  EXPECT_TRUE(pairs.may_hold("I "));
  EXPECT_TRUE(pairs.may_hold(""));   // the empty trigger occurs in every line
  EXPECT_TRUE(pairs.may_hold("Z"));  // a single byte has no pair: the search decides
  EXPECT_FALSE(pairs.may_hold("WARM BEER"));  // "WA" never occurs
  EXPECT_FALSE(pairs.may_hold("BEERS"));      // "RS" never occurs
  // Holding every pair is not enough to occur; the search then says so.
  EXPECT_TRUE(pairs.may_hold("COLD A COLD"));
  EXPECT_EQ(find_trigger("I LIKE A COLD BEER ", pairs, "COLD A COLD"), Text::npos);
  // Bytes above 127 are pairs like any other.
  EXPECT_TRUE(LinePairs("CAF\x82 ").may_hold("F\x82"));
  EXPECT_FALSE(LinePairs("CAF\x82 ").may_hold("F\x83"));
}

TEST(LinePairs, FindTriggerAgreesWithThePlainSearch) {
  // Lines and triggers over a small alphabet, so that near matches and repeats are common.
  std::mt19937 generator(7);
  const std::string alphabet = "AB C\x82";
  const auto random_text = [&](size_t max_length) {
    std::string text(generator() % (max_length + 1), ' ');
    for (char& c : text) c = alphabet[generator() % alphabet.size()];
    return text;
  };
  int found = 0;
  for (int i = 0; i < 20000; ++i) {
    const Text line = random_text(40);
    const Text trigger = random_text(6);
    const size_t expected = line.find(trigger);
    ASSERT_EQ(find_trigger(line, LinePairs(line), trigger), expected)
        << "line [" << line << "] trigger [" << trigger << "]";
    found += expected != Text::npos;
  }
  // Both outcomes were tried many times.
  EXPECT_GT(found, 2000);
  EXPECT_LT(found, 18000);
}

}  // namespace
}  // namespace snug::engine
