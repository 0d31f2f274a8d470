#include "engine/rule_matching.h"

namespace snug::engine {

bool context_matches(const Text& context, const Text& prev_line) {
  // The comparison length is worked out as an unsigned 16-bit number: for an empty prev_line,
  // P - 1 is 65535, and the whole context less its last character is compared.
  const size_t context_length = context.size();
  uint16_t n = uint16_t(prev_line.size() - 1);
  if (context_length < n) n = uint16_t(context_length - 1);
  for (size_t i = 0; i < n; ++i) {
    const char a = i < context_length ? context[i] : '\0';
    const char b = i < prev_line.size() ? prev_line[i] : '\0';
    if (lower_ascii(a) != lower_ascii(b)) return false;
    if (a == '\0') return true;  // both texts end here together
  }
  return true;
}

int rule_exhausted(int16_t i) { return state().rules[size_t(i)].response[0] ? 0 : 1; }

LinePairs::LinePairs(std::string_view line) {
  for (size_t i = 1; i < line.size(); ++i) pairs_.set(pair(line[i - 1], line[i]));
}

bool LinePairs::may_hold(std::string_view trigger) const {
  // From the end: triggers that begin alike ("WHAT IS ...", "I LIKE ...") differ at their ends.
  for (size_t i = trigger.size(); i > 1; --i)
    if (!pairs_.test(pair(trigger[i - 2], trigger[i - 1]))) return false;
  return true;
}

size_t find_trigger(const Text& input_line, const LinePairs& pairs, const Text& trigger) {
  return pairs.may_hold(trigger) ? input_line.find(trigger) : Text::npos;
}

namespace {

std::optional<RuleMatch> try_rule(int index, const Text& input_line, const LinePairs& pairs) {
  const Rule& rule = state().rules[size_t(index)];
  if (rule.context && !context_matches(rule.context->text, state().prev_line)) return std::nullopt;
  // An exhausted rule never fires, whatever its triggers find: no need to search for them.
  if (rule_exhausted(int16_t(index))) return std::nullopt;
  const size_t found = find_trigger(input_line, pairs, rule.phrase.text);
  if (found != Text::npos) return RuleMatch{index, &rule.phrase, found};
  for (const Slot& alias : rule.alias) {
    if (!alias) continue;
    const size_t at = find_trigger(input_line, pairs, alias->text);
    if (at != Text::npos) return RuleMatch{index, &*alias, at};
  }
  return std::nullopt;
}

}  // namespace

std::optional<RuleMatch> choose_rule(const Text& input_line) {
  const LinePairs pairs(input_line);
  for (int i = 0; i < state().rule_count; ++i)
    if (auto match = try_rule(i, input_line, pairs)) return match;
  return std::nullopt;
}

}  // namespace snug::engine
