#pragma once

#include <functional>

#include "common/state.h"

namespace snug::engine {

// From the stored text of a line Rufus says to the line that is typed: remembers the stored text
// for the next context test, fills the run-time markers, writes his transcript record, analyses
// the line (the conversation object follows it) and returns the expanded line.
Text render_line(const Text& line, const std::function<ClockTime()>& read_clock);

}  // namespace snug::engine
