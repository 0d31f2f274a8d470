// Lines between a rule's phrase and its count that are ignored although they look meant, and
// alias lines that the count took in as answers.
#include "authoring/checks/check_units.h"
#include "authoring/readable_text.h"

namespace snug::authoring {

void check_attribute_lines(const ScriptWalk& walk, Findings& findings) {
  for (const ReadLine& read : walk.lines) {
    const Text& text = read.line.text;
    const int n = read.line.number;
    if (read.role == Role::answer && text.starts_with("*ALIAS* ")) {
      findings.warn(n, "an alias line read as an answer: does the count at line " +
                           std::to_string(read.count_line) + " count too many?");
      continue;
    }
    if (read.role != Role::ignored_attribute || text.empty() || text[0] != '*') continue;
    if (starts_with_ignoring_case(text, "*ALIAS*"))
      findings.warn(n, quoted(text) +
                           " is ignored: an alias line begins with \"*ALIAS* \", in capitals and "
                           "with one space");
    else
      findings.warn(n, quoted(text) + " is ignored: the only attribute line is \"*ALIAS* \"");
  }
}

}  // namespace snug::authoring
