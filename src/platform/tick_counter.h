#pragma once

#include <cstdint>

#include "common/state.h"

namespace snug::platform {

// Ticks of the PC timer since midnight for a time of day: the timer runs at 1193182 / 65536
// (about 18.2) ticks a second.
inline uint32_t ticks_since_midnight(const ClockTime& t) {
  const uint64_t centiseconds =
      ((uint64_t(t.hour) * 60 + t.minute) * 60 + t.second) * 100 + t.hundredths;
  return uint32_t(centiseconds * 1193182u / (65536u * 100u));
}

}  // namespace snug::platform
