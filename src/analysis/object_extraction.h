#pragma once

#include "common/text.h"

namespace snug::analysis {

// Sets `object` to the first word of the line that no word table classifies ("IT" standing for
// state().last_object), or to empty text; brings state().last_object up to date. The line is
// left as it was.
void find_object(Text& line, Text& object);

}  // namespace snug::analysis
