#pragma once

#include <cstdint>
#include <string_view>

namespace snug::script {

// A count line as a decimal number: leading white space, an optional sign, then digits up to the
// first other character; no digits count 0. Held as a signed 16-bit number, so a larger value
// wraps.
int16_t parse_count(std::string_view line);

}  // namespace snug::script
