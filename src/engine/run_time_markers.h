// Markers filled in each time Rufus says a line: the user's words, the conversation object, the
// time and his previous line.
#pragma once

#include <functional>
#include <string_view>

#include "common/state.h"

namespace snug::engine {

// Replaces every occurrence of the marker in the line by what `replacement` gives for it (asked
// afresh for each occurrence). The search starts over at the start of the line after each
// replacement, except that it never looks inside text this marker has just inserted: a user who
// types a marker after a trigger cannot make the expansion go on for ever.
void replace_marker(Text& line, std::string_view marker, const std::function<Text()>& replacement);

// Copies the stored line into work_line and fills "*keyword*" to "*TIME*"; `read_clock` gives the
// time for each "*TIME*".
void expand_markers(const Text& line, const std::function<ClockTime()>& read_clock);
// Fills "*next*", "*USER*", "*user*" and "*LAST*" in work_line.
void expand_late_markers();

// The word of the user's line right after the keyword: empty when the keyword ends the line or
// does not occur in it.
Text next_word(const Text& user_line, const Text& keyword);

}  // namespace snug::engine
