#include "common/random_index.h"

#include <gtest/gtest.h>

#include "common/state.h"
#include "platform/random_generator.h"

namespace snug {
namespace {

TEST(RandomGenerator, StartsFromFixedStateAndFollowsTheRecurrence) {
  reset_state();
  // state 1 -> 22695478 -> (22695478 >> 16) & 0x7FFF = 346
  uint32_t s = platform::random_initial_state;
  EXPECT_EQ(platform::next_random(s), 346);
  EXPECT_EQ(s, 22695478u);
  // The next state wraps modulo 2^32.
  EXPECT_EQ(platform::next_random(s), int(((22695478u * 22695477u + 1u) >> 16) & 0x7FFF));
}

TEST(RandomIndex, ScalesTheDrawAndAdvancesTheSharedGenerator) {
  reset_state();
  EXPECT_EQ(random_index(100), 346 * 100 / 32768);
  seed_random(7);
  uint32_t s = 7;
  const int r = platform::next_random(s);
  EXPECT_EQ(random_index(50), 50 * r / 32768);
  // Counts of zero or less still make their draw.
  const uint32_t before = state().random_state;
  EXPECT_EQ(random_index(0), 0);
  EXPECT_NE(state().random_state, before);
  EXPECT_LE(random_index(-5), 0);
}

}  // namespace
}  // namespace snug
