// Which words object extraction passes over: those of the nine word tables, and the adverbs made
// from the adjectives.
#pragma once

#include <string_view>

#include "common/text.h"

namespace snug::analysis {

// The adverb object extraction makes from an adjective: a final E goes, then a final L too (only
// once an E went), then LY is added. GENTLE gives GENTLY, QUICK gives QUICKLY, but NICE gives
// NICLY and DULL gives DULLLY, so the real NICELY and DULLY are not recognised.
Text adverb_form(std::string_view adjective);

// True when the word is in any word table, or is an adverb_form of an adjective, letters a-z
// compared as A-Z.
bool is_passed_over(std::string_view word);

}  // namespace snug::analysis
