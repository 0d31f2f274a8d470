// The pseudo-random generator: a linear congruential generator with a fixed starting state, so a
// script is shuffled the same way on every machine and every run.
#pragma once

#include <cstdint>

namespace snug::platform {

inline constexpr uint32_t random_initial_state = 1;

// Advances the state and yields a value from 0 to 32767.
inline int next_random(uint32_t& state) {
  state = state * 22695477u + 1u;
  return int((state >> 16) & 0x7FFFu);
}

}  // namespace snug::platform
