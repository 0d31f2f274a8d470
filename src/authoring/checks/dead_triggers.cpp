// Triggers that never fire, because they hold small letters and the user's line is searched in
// capitals, and triggers found in every line, which make their rule answer everything.
#include "authoring/checks/check_units.h"
#include "authoring/readable_text.h"

namespace snug::authoring {

void check_dead_triggers(const ScriptWalk& walk, Findings& findings) {
  const LoadedScript& loaded = walk.loaded();
  for (int k = 0; k < loaded.rule_count; ++k) {
    const Rule& rule = loaded.rules[size_t(k)];
    for (const StoredText* trigger : triggers_of(rule)) {
      if (has_small_letters(trigger->text))
        findings.warn(trigger->line, "the trigger " + quoted(trigger->text) +
                                         " holds small letters and never fires: the user's line "
                                         "is searched in capitals");
      else if (always_found(trigger->text) && !rule.context)
        findings.warn(trigger->line, "the trigger " + quoted(trigger->text) +
                                         " is found in every line: the rule answers everything, "
                                         "and the rules after it answer only once it is used up");
    }
  }
}

}  // namespace snug::authoring
