// A stray or missing line that shifts the reading, told once where it starts: what shifted it,
// and what the lines after it are read as. The other units keep quiet about those lines.
#include "authoring/checks/check_units.h"

namespace snug::authoring {

namespace {

std::string lines_read_as(const ReadingShift& shift, int from, int rules) {
  std::string text = from == shift.last_line ? "line " + std::to_string(from)
                                             : "lines " + std::to_string(from) + " to " +
                                                   std::to_string(shift.last_line);
  text += " as " + plural(rules, "rule", "rules");
  if (shift.cut_short)
    text += rules == 1 ? ", cut short by the end of the file"
                       : ", the last cut short by the end of the file";
  return text;
}

}  // namespace

void check_reading_shifts(const ScriptWalk& walk, Findings& findings) {
  for (const ReadingShift& shift : walk.shifts) {
    std::string message = shift.cause;
    const bool starts_at_count = !shift.question.empty();
    if (starts_at_count) {
      message += "; the lines after it are read out of step: " +
                 lines_read_as(shift, shift.first_line + 1, shift.rules) + "; " + shift.question;
    } else {
      // The first rule of the shift is the one the cause speaks of; tell what follows it.
      std::vector<int> contexts;
      for (const ReadLine& read : walk.lines_in(shift.first_line, shift.last_line))
        if (read.role == Role::context) contexts.push_back(read.line.number);
      // After a question the rest is a sentence of its own.
      if (contexts.size() > 1)
        message += std::string(message.ends_with('?') ? " The" : "; the") +
                   " lines after it are read out of step too: " +
                   lines_read_as(shift, contexts[1], int(contexts.size()) - 1);
    }
    findings.warn(shift.first_line, message);
  }
}

}  // namespace snug::authoring
