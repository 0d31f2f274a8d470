// A comment line among a rule's answers takes an answer slot and leaves it empty; the rule is
// used up once its slot 0 is empty, so the shuffle decides whether it ever fires.
#include "authoring/checks/check_units.h"

namespace snug::authoring {

void check_comment_slots(const ScriptWalk& walk, Findings& findings) {
  // Comments among greetings and fallback answers only leave a slot that is skipped.
  const LoadedScript& loaded = walk.loaded();
  for (const ReadLine& read : walk.lines) {
    if (read.role != Role::empty_slot || read.rule < 0) continue;
    const Rule& rule = loaded.rules[size_t(read.rule)];
    std::string message = "a comment line among the answers of the rule at line " +
                          std::to_string(rule.line) + " takes an answer slot and leaves it empty";
    if (!rule.response[0])
      message += "; the shuffle puts an empty slot first, so the rule never fires";
    else
      message +=
          "; a change elsewhere in the script can shuffle it into slot 0, and then the rule "
          "never fires";
    findings.warn(read.line.number, message);
  }
}

}  // namespace snug::authoring
