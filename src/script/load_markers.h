// Markers replaced once, while the script loads: "*LF*" becomes a line break, and "*TIMEOFDAY*" /
// "*timeofday*" the part of the day at start-up.
#pragma once

#include "common/text.h"

namespace snug::script {

void expand_load_markers(Text& line, int hour);

}  // namespace snug::script
