// The fallback section: a script without one closes the bar at the first line no rule answers,
// and a line that looks like its header but is not one ("NOMATCH " or "nomatch") opens a rule.
#include "authoring/checks/check_units.h"
#include "authoring/readable_text.h"

namespace snug::authoring {

void check_fallback_section(const ScriptWalk& walk, Findings& findings) {
  bool saw_section = false;
  for (const ReadLine& read : walk.lines) {
    if (read.role == Role::nomatch_header) saw_section = true;
    if (read.role != Role::context) continue;
    Text trimmed = read.line.text;
    std::erase_if(trimmed, [](char c) { return c == ' ' || c == '\t'; });
    if (equals_ignoring_case(trimmed, "NOMATCH"))
      findings.warn(read.line.number,
                    quoted(read.line.text) +
                        " is read as the context line of a rule, not as a fallback section: "
                        "only \"NOMATCH\" in capitals, alone on its line, opens one");
  }
  if (!saw_section)
    findings.warn(0, "no \"NOMATCH\" section: the first line that no rule answers closes the bar");
}

}  // namespace snug::authoring
