// Rules that answer only once an earlier rule is used up: the earlier rule's context passes
// whenever theirs does, and one of its triggers is found wherever theirs are.
#include "authoring/checks/check_units.h"
#include "authoring/readable_text.h"

namespace snug::authoring {

namespace {

std::vector<const StoredText*> live_triggers(const Rule& rule) {
  std::vector<const StoredText*> live;
  for (const StoredText* t : triggers_of(rule))
    if (!has_small_letters(t->text)) live.push_back(t);
  return live;
}

}  // namespace

void check_shadowed_rules(const ScriptWalk& walk, Findings& findings) {
  const LoadedScript& loaded = walk.loaded();
  for (int j = 0; j < loaded.rule_count; ++j) {
    if (!walk.can_fire[size_t(j)]) continue;
    const Rule& later = loaded.rules[size_t(j)];
    const std::vector<const StoredText*> later_triggers = live_triggers(later);
    for (int i = 0; i < j; ++i) {
      if (!walk.can_fire[size_t(i)]) continue;
      const Rule& earlier = loaded.rules[size_t(i)];
      // The earlier rule's context passes whenever the later one's does.
      if (earlier.context &&
          !(later.context && equals_ignoring_case(earlier.context->text, later.context->text)))
        continue;
      // Each trigger of the later rule contains one of the earlier rule's: wherever the later
      // rule's trigger is found, so is the earlier rule's, and the earlier rule comes first.
      const StoredText* covering = nullptr;
      bool covered = true;
      for (const StoredText* t : later_triggers) {
        const StoredText* found = nullptr;
        for (const StoredText* s : live_triggers(earlier))
          if (t->text.find(s->text) != Text::npos) {
            found = s;
            break;
          }
        if (!found) {
          covered = false;
          break;
        }
        if (!covering) covering = found;
      }
      if (!covered || !covering) continue;
      // An earlier rule that answers everything has been reported once, at its trigger.
      if (always_found(covering->text) && !earlier.context) break;
      findings.warn(later.line, "the rule answers only after the rule at line " +
                                    std::to_string(earlier.line) + " is used up: its trigger " +
                                    quoted(covering->text) + " is found wherever this rule's " +
                                    quoted(later_triggers.front()->text) + " is");
      break;
    }
  }
}

}  // namespace snug::authoring
