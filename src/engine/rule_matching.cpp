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

namespace {

std::optional<RuleMatch> try_rule(int index, const Text& input_line) {
  const Rule& rule = state().rules[size_t(index)];
  if (rule.context && !context_matches(rule.context->text, state().prev_line)) return std::nullopt;
  const size_t found = input_line.find(rule.phrase.text);
  if (found != Text::npos && !rule_exhausted(int16_t(index))) return RuleMatch{index, &rule.phrase, found};
  for (const Slot& alias : rule.alias) {
    if (!alias) continue;
    const size_t at = input_line.find(alias->text);
    if (at != Text::npos && !rule_exhausted(int16_t(index))) return RuleMatch{index, &*alias, at};
  }
  return std::nullopt;
}

}  // namespace

std::optional<RuleMatch> choose_rule(const Text& input_line) {
  for (int i = 0; i < state().rule_count; ++i)
    if (auto match = try_rule(i, input_line)) return match;
  return std::nullopt;
}

}  // namespace snug::engine
