// Choosing the rule that answers a line: the first, in load order, whose context fits what Rufus
// said last and whose trigger occurs in the upper-cased line.
#pragma once

#include <optional>

#include "common/state.h"

namespace snug::engine {

// The context test: the context and prev_line agree over the comparison length, letters compared
// without regard to case.
bool context_matches(const Text& context, const Text& prev_line);

// 1 when slot 0 of the rule's answers is empty: answers go from the top slot down, so slot 0 is
// the last a rule gives up.
int rule_exhausted(int16_t i);

struct RuleMatch {
  int rule = 0;                         // index in state().rules
  const StoredText* trigger = nullptr;  // the phrase or alias that was found
  size_t position = 0;                  // where it was found in the line
};

std::optional<RuleMatch> choose_rule(const Text& input_line);

}  // namespace snug::engine
