// More rules than the table holds: the loader stops after the 300th, and the rest is never read.
#include "authoring/checks/check_units.h"

namespace snug::authoring {

void check_rule_limit(const ScriptWalk& walk, Findings& findings) {
  if (!walk.rule_limit || walk.last_read.number == 0) return;
  // Only blank lines at the very end are no loss: a blank line inside the rest would be a rule's
  // empty context.
  const int last_read = walk.last_read.number;
  script::ScriptReader reader = walk.source.reader();
  try {
    for (;;) {
      const script::ScriptLine line = reader.next_line();
      if (line.number > last_read && without_line_feed(line.text) != "") {
        findings.warn(last_read + 1, "the script holds more than " + std::to_string(rule_capacity) +
                                         " rules: nothing from here on is loaded");
        return;
      }
    }
  } catch (const script::EndOfScript&) {
  }
}

}  // namespace snug::authoring
