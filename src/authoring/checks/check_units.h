// The checks of `--check`, one unit per kind of warning, and the table that lists them. Each unit
// reads the shared walk of the loaded script and reports what it finds; adding a kind of warning
// is a new file with one function and a row in the table (check_units.cpp).
#pragma once

#include <string>
#include <vector>

#include "authoring/check_walk.h"
#include "authoring/earliest_findings.h"
#include "authoring/script_check.h"

namespace snug::authoring {

// Where a unit tells what it finds: straight into what the check keeps of its findings, so that
// a script with a warning on every line holds at most the warnings kept. A unit that follows the reading has its findings on
// lines read out of step left out (the shift is told once, where it starts).
class Findings {
 public:
  Findings(EarliestFindings& warnings, EarliestFindings& notes,
           const ScriptWalk* leave_out_shifted)
      : warnings_(warnings), notes_(notes), walk_(leave_out_shifted) {}
  void warn(int line, std::string message) { tell(warnings_, line, std::move(message)); }
  // Worth knowing, but no fault.
  void note(int line, std::string message) { tell(notes_, line, std::move(message)); }

 private:
  void tell(EarliestFindings& to, int line, std::string message) {
    if (walk_ && walk_->shift_at(line)) return;
    to.add(line, std::move(message));
  }
  EarliestFindings& warnings_;
  EarliestFindings& notes_;
  const ScriptWalk* walk_;
};

struct CheckUnit {
  const char* name;
  // The unit judges lines by what the loader read them as, which means nothing where the reading
  // is out of step: its findings there are left out, since the shift is told once where it starts.
  bool follows_reading;
  void (*run)(const ScriptWalk& walk, Findings& findings);
};

// In the order they run; the findings are put in line order afterwards, and on one line keep this
// order (a wrong encoding first: it explains what follows on the same line).
const std::vector<CheckUnit>& check_units();

void check_file_bytes(const ScriptWalk& walk, Findings& findings);
void check_reading_shifts(const ScriptWalk& walk, Findings& findings);
void check_count_lines(const ScriptWalk& walk, Findings& findings);
void check_fallback_section(const ScriptWalk& walk, Findings& findings);
void check_attribute_lines(const ScriptWalk& walk, Findings& findings);
void check_marker_slips(const ScriptWalk& walk, Findings& findings);
void check_comment_slots(const ScriptWalk& walk, Findings& findings);
void check_dead_triggers(const ScriptWalk& walk, Findings& findings);
void check_triggers_inside_words(const ScriptWalk& walk, Findings& findings);
void check_unreachable_contexts(const ScriptWalk& walk, Findings& findings);
void check_shadowed_rules(const ScriptWalk& walk, Findings& findings);
void check_short_lines(const ScriptWalk& walk, Findings& findings);
void check_repeated_answers(const ScriptWalk& walk, Findings& findings);
void check_unanswered_questions(const ScriptWalk& walk, Findings& findings);
void check_rule_limit(const ScriptWalk& walk, Findings& findings);
void check_line_lengths(const ScriptWalk& walk, Findings& findings);

}  // namespace snug::authoring
