// Choosing the rule that answers a line: the first, in load order, whose context fits what Rufus
// said last and whose trigger occurs in the upper-cased line.
#pragma once

#include <bitset>
#include <optional>
#include <string_view>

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

// The pairs of adjacent bytes in a line. A trigger holding a pair the line lacks cannot occur in
// it, so most of the 3300 triggers of a full script are turned away without a search; the search
// decides for the rest, so every result is the plain search's.
class LinePairs {
 public:
  explicit LinePairs(std::string_view line);
  // False only when the trigger cannot occur in the line.
  bool may_hold(std::string_view trigger) const;

 private:
  static size_t pair(char a, char b) { return size_t(uint8_t(a)) << 8 | uint8_t(b); }
  std::bitset<65536> pairs_;
};

// Where the trigger first occurs in the line, as Text::find gives it.
size_t find_trigger(const Text& input_line, const LinePairs& pairs, const Text& trigger);

}  // namespace snug::engine
