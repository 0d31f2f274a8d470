// Whole texts across the terminal's edge: code page 437 bytes to UTF-8 for output, UTF-8 to code
// page 437 for lines read in line mode.
#pragma once

#include <string>
#include <string_view>

namespace snug::platform {

// Every byte becomes its glyph, so none can act as a control.
std::string cp437_to_utf8(std::string_view text);

// Decodes UTF-8: ASCII passes through (controls included, for the caller to judge), other
// characters become their code page 437 code, and characters without one, like malformed bytes,
// are dropped.
std::string utf8_to_cp437(std::string_view utf8);

}  // namespace snug::platform
