#include "engine/rule_matching.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace snug::engine
