#include "platform/system_clock.h"

#include <ctime>

namespace snug::platform {

LocalTime system_local_time() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm local{};
  localtime_r(&now.tv_sec, &local);
  LocalTime t;
  t.time = {uint8_t(local.tm_hour), uint8_t(local.tm_min), uint8_t(local.tm_sec),
            uint8_t(now.tv_nsec / 10'000'000)};
  t.date = {uint8_t(local.tm_mday), uint8_t(local.tm_mon + 1), uint16_t(local.tm_year + 1900)};
  return t;
}

}  // namespace snug::platform
