#pragma once

#include "common/text.h"

namespace snug::script {

// Every double quote at the start of the text is removed; the text then ends before the next one.
// So a trigger may be written between quotes to make its outer spaces visible.
void trim_quotes(Text& text);

}  // namespace snug::script
