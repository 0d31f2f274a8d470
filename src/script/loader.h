// Loading the conversation script into the greeting, rule and fallback tables of the state.
#pragma once

#include "script/script_reader.h"

namespace snug::script {

// Reads the greeting section: comment lines, the count, then that many greeting lines.
void load_greetings(ScriptReader& script_file);
// Reads the rest: rules and fallback sections, until the end of the file or the 300th rule.
void load_rules(ScriptReader& script_file);

// Observes how the loader reads each line, for the script checker. The loader calls it at each
// decision; the conversation itself passes no observer.
class LoadObserver {
 public:
  virtual ~LoadObserver() = default;
  enum class Role {
    greeting_comment,   // skipped before the greeting count
    greeting_count,
    greeting,
    body_comment,       // skipped where a rule or section may begin
    nomatch_header,
    nomatch_count,
    fallback,
    context,
    phrase_comment,     // skipped before a phrase
    phrase,
    alias,
    ignored_attribute,  // a comment or other "*" line between the phrase and the count
    answer_count,
    answer,
    empty_slot,         // a comment line in a counted list: its slot stays empty
  };
  virtual void line_read(const ScriptLine& line, Role role) = 0;
  // The loader stopped after its 300th rule: nothing further is read.
  virtual void rule_limit_reached(int next_line_number) { (void)next_line_number; }
};

void set_load_observer(LoadObserver* observer);

}  // namespace snug::script
