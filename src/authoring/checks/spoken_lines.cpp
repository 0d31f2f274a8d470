/*
 * Gathers the texts Rufus can say, in the order greetings, fallback answers, rule answers, and
 * words lists of rule lines for messages. The entries point into the loaded script and must not
 * outlive it. Slots left empty are skipped, but a stored empty text is kept.
 */
#include "authoring/checks/spoken_lines.h"

namespace snug::authoring {

std::vector<SpokenLine> spoken_lines(const ScriptWalk& walk) {
  const LoadedScript& loaded = walk.loaded();
  std::vector<SpokenLine> lines;
  // The declared count can be larger than the number of slots, so both bound the loop.
  for (int k = 0; k < loaded.greeting_count && k < int(loaded.greetings.size()); ++k)
    if (const Slot& g = loaded.greetings[size_t(k)]) lines.push_back({&*g, "greeting"});
  for (int k : fallback_order(loaded))
    if (const Slot& f = loaded.nomatch[size_t(k)]) lines.push_back({&*f, "fallback answer"});
  for (int k = 0; k < loaded.rule_count; ++k)
    for (const Slot& answer : loaded.rules[size_t(k)].response)
      if (answer) lines.push_back({&*answer, "answer", k});
  return lines;
}

std::string rules_at_lines(const std::vector<int>& lines) {
  if (lines.size() == 1) return "the rule at line " + std::to_string(lines[0]);
  std::string text = "the rules at lines ";
  const size_t shown = std::min<size_t>(lines.size(), 5);
  // Two lines give "10 and 14"; seven give the first five, then "and 2 more".
  for (size_t i = 0; i < shown; ++i) {
    if (i > 0) text += (i + 1 == shown && shown == lines.size()) ? " and " : ", ";
    text += std::to_string(lines[i]);
  }
  if (shown < lines.size()) text += " and " + std::to_string(lines.size() - shown) + " more";
  return text;
}

}  // namespace snug::authoring
