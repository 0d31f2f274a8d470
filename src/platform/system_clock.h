// The machine's clock as the program reads it: the local date and the time of day to hundredths
// of a second, as the PC's DOS clock gives them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace snug::platform {

// Now, in the local time zone.
LocalTime system_local_time();

// A moment given as seconds and nanoseconds since 1970, in the local time zone.
LocalTime local_time_at(int64_t seconds, long nanoseconds);

}  // namespace snug::platform
