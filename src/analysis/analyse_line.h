// The analysis of each line Rufus says: contractions are written out, then the conversation
// object is found. The user's lines are never analysed.
#pragma once

#include "common/text.h"

namespace snug::analysis {

// Rewrites the line in place (contractions) and sets `object`; updates state().last_object.
void analyse_line(Text& line, Text& object);

}  // namespace snug::analysis
