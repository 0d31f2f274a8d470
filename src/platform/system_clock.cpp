#include "platform/system_clock.h"

#include <time.h>

#include <algorithm>

namespace snug::platform {

LocalTime local_time_at(int64_t seconds, long nanoseconds) {
  const time_t moment = time_t(seconds);
  struct tm parts {};
  LocalTime local;
  if (localtime_r(&moment, &parts) == nullptr) return local;  // out of the C library's range
  // A leap second shows as 59, as the PC's clock has no second 60.
  local.time = {uint8_t(parts.tm_hour), uint8_t(parts.tm_min), uint8_t(std::min(parts.tm_sec, 59)),
                uint8_t(std::clamp(nanoseconds / 10'000'000L, 0L, 99L))};
  local.date = {uint8_t(parts.tm_mday), uint8_t(parts.tm_mon + 1), uint16_t(parts.tm_year + 1900)};
  return local;
}

LocalTime system_local_time() {
  struct timespec now {};
  // CLOCK_REALTIME cannot fail with a valid pointer; should it, the epoch is a harmless answer.
  if (clock_gettime(CLOCK_REALTIME, &now) != 0) now = {};
  return local_time_at(now.tv_sec, now.tv_nsec);
}

}  // namespace snug::platform
