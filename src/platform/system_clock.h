#pragma once

#include "platform/platform.h"

namespace snug::platform {

// The local date and time, to the hundredth of a second.
LocalTime system_local_time();

}  // namespace snug::platform
