/*
 * Draws indexes from the generator value in the global state, which every draw advances.
 */
#include "common/random_index.h"

#include "common/state.h"
#include "platform/random_generator.h"

namespace snug {

int32_t random_index(int32_t n) {
  const int32_t r = platform::next_random(state().random_state);
  // With n 100 and r 346, 34600 / 32768 gives 1.
  return (n * r) / 32768;
}

void seed_random(uint32_t seed) { state().random_state = seed; }

}  // namespace snug
