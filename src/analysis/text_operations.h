// In-place text operations from which the contraction rewrite is built.
#pragma once

#include <string_view>

#include "common/text.h"

namespace snug::analysis {

// A positive count opens a gap of that many characters at the position; a negative count closes a
// gap of minus that many characters there; 0 changes nothing.
void shift_text(Text& text, size_t position, int count);
void insert_text(Text& text, size_t position, std::string_view inserted);
// Replaces every occurrence, each search starting again at the start of the line. The replacement
// must lack a character of the search text, or this would not end.
void replace_all(Text& line, std::string_view search, std::string_view replacement);

}  // namespace snug::analysis
