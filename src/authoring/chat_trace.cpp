/*
 * Tells a reply's story in two steps: rule_fired or fallback_used stores the reason, then answered
 * prints it with the object held in the shared state at that moment and clears it. bar_closing
 * prints its own line and needs no stored reason.
 */
#include "authoring/chat_trace.h"

#include <ostream>

#include "authoring/readable_text.h"
#include "common/state.h"

namespace snug::authoring {

void ChatTrace::rule_fired(int rule, const StoredText& trigger) {
  const Rule& fired = state().rules[size_t(rule)];
  // Phrase and alias are told apart by address, so the trigger must be the rule's own stored
  // object; a copy of the phrase would be reported as an alias.
  why_ = "rule at line " + std::to_string(fired.line) + " fired on " +
         (&trigger == &fired.phrase ? "its phrase " : "an alias ") + quoted(trigger.text) +
         " (line " + std::to_string(trigger.line) + ")";
  // Told before the answer is taken: the highest filled slot is the one about to be said.
  for (auto slot = fired.response.rbegin(); slot != fired.response.rend(); ++slot) {
    if (*slot) {
      why_ += ", answer from line " + std::to_string((*slot)->line);
      break;
    }
  }
}

void ChatTrace::fallback_used(int slot, const StoredText& answer) {
  why_ = "no rule fired: fallback slot " + std::to_string(slot) + " from line " +
         std::to_string(answer.line);
}

void ChatTrace::answered() {
  const Text& object = state().object;
  out_ << "trace: " << why_ << "; object "
       << (object.empty() ? std::string("none (\"*object*\" gives \"that\")") : quoted(object))
       << "\n";
  out_.flush();
  why_.clear();
}

void ChatTrace::bar_closing() {
  out_ << "trace: no rule fired and no fallback answer is left: the bar closes\n";
  out_.flush();
}

}  // namespace snug::authoring
