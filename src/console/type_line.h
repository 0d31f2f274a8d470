// Rufus types his lines letter by letter: word wrap decided before every character, "*DELAY*"
// pauses, and now and then after a space a blink or a short pause.
#pragma once

#include <cstdint>
#include <functional>

#include "common/text.h"
#include "platform/console.h"

namespace snug::console {

// Closes Rufus's eyes when given non-zero, opens them when given 0.
using BlinkStep = std::function<void(int16_t closed)>;

// Types the finished line at the cursor of the current window. A type_delay of 0 turns off every
// wait and every random event.
void type_line(platform::Console& console, const Text& line, int16_t type_delay,
               const BlinkStep& blink);

}  // namespace snug::console
