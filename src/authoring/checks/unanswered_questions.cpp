// Questions Rufus asks that no rule's context can follow up: whatever the patron answers goes to
// the rules without a context, which do not know what was asked. A note, not a warning: a
// question may well be meant to be answered by the general rules.
#include <algorithm>

#include "authoring/checks/check_units.h"
#include "authoring/checks/spoken_lines.h"
#include "authoring/readable_text.h"
#include "engine/rule_matching.h"

namespace snug::authoring {

namespace {

// The line ends in a question mark, after any spaces, line breaks, closing quotes and "*DELAY*"
// markers at its end.
bool is_question(std::string_view line) {
  for (;;) {
    while (!line.empty() && std::string_view(" \t\n\r\"')").find(line.back()) != std::string::npos)
      line.remove_suffix(1);
    if (line.size() >= 7 && equals_ignoring_case(line.substr(line.size() - 7), "*DELAY*"))
      line.remove_suffix(7);
    else
      break;
  }
  return line.ends_with('?');
}

}  // namespace

void check_unanswered_questions(const ScriptWalk& walk, Findings& findings) {
  const LoadedScript& loaded = walk.loaded();
  for (const SpokenLine& spoken : spoken_lines(walk)) {
    if (spoken.rule >= 0 && !walk.can_fire[size_t(spoken.rule)]) continue;  // never said
    const Text& text = spoken.text->text;
    if (!is_question(text)) continue;
    const Text kept = text.substr(0, prev_line_keep);
    bool followed = false;
    for (int k = 0; k < loaded.rule_count && !followed; ++k) {
      const Rule& rule = loaded.rules[size_t(k)];
      followed = rule.context && walk.has_live_trigger[size_t(k)] &&
                 engine::context_matches(rule.context->text, kept);
    }
    if (!followed)
      findings.note(spoken.text->line, "Rufus asks " + quoted(text) +
                                           ", but no rule's context follows it up: the answer "
                                           "goes to the rules without a context");
  }
}

}  // namespace snug::authoring
