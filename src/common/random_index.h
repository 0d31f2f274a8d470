#pragma once

#include <cstdint>

namespace snug {

// An index from 0 to n-1: (n * r) / 32768 in signed 32-bit arithmetic, r being the generator's
// next value. For n of 0 or less the result is 0 or less; callers rely on the draw being made.
int32_t random_index(int32_t n);

// Seeds the generator (the state becomes the seed).
void seed_random(uint32_t seed);

}  // namespace snug
