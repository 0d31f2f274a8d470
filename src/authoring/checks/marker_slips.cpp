// Words between asterisks in Rufus's lines that look like markers but are none, and are shown as
// written.
#include "authoring/checks/check_units.h"
#include "authoring/marker_words.h"
#include "authoring/readable_text.h"

namespace snug::authoring {

void check_marker_slips(const ScriptWalk& walk, Findings& findings) {
  for (const ReadLine& read : walk.lines) {
    if (read.role != Role::greeting && read.role != Role::fallback && read.role != Role::answer)
      continue;
    // An alias line among answers is told by the attribute lines' unit.
    if (read.role == Role::answer && read.line.text.starts_with("*ALIAS* ")) continue;
    for (const MarkerSlip& slip : marker_slips(read.line.text)) {
      if (slip.alias_keyword)
        findings.warn(read.line.number, quoted(slip.word) +
                                            " is shown as written: it makes an alias only on a "
                                            "line between a rule's phrase and its count");
      else
        findings.warn(read.line.number, quoted(slip.word) +
                                            " is no marker and is shown as written; did you mean " +
                                            slip.suggestion + "?");
    }
  }
}

}  // namespace snug::authoring
