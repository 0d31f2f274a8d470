// Script texts shown to an author: between double quotes, control characters spelt out, and the
// code page 437 letters as UTF-8, so a line break that "*LF*" put in a line shows as \n\r instead
// of breaking the report, and a trailing space is visible.
#pragma once

#include <string>
#include <string_view>

namespace snug::authoring {

// The text without quotes: \n, \r, \t, \\ and \" as such, other control codes as \xNN, every other
// byte as its code page 437 glyph in UTF-8.
std::string readable(std::string_view text);

// The same between double quotes.
std::string quoted(std::string_view text);

}  // namespace snug::authoring
