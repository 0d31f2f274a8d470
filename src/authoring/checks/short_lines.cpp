// Greetings, answers and fallback answers of one character, or empty. The context test compares
// the previous line's length less one characters, so after a one-character line every context
// passes and the follow-up rules answer whatever the patron says; after an empty line Rufus has
// said nothing at all.
#include <algorithm>

#include "authoring/checks/check_units.h"
#include "authoring/checks/spoken_lines.h"
#include "authoring/readable_text.h"

namespace snug::authoring {

void check_short_lines(const ScriptWalk& walk, Findings& findings) {
  const LoadedScript& loaded = walk.loaded();
  for (const SpokenLine& spoken : spoken_lines(walk)) {
    const Text& text = spoken.text->text;
    if (text.size() > 1) continue;
    if (text.empty()) {
      findings.warn(spoken.text->line, std::string("an empty ") + spoken.kind +
                                           ": Rufus says nothing, and no rule's context can "
                                           "follow it up");
      continue;
    }
    std::vector<int> let_fire;  // context rules that would fire after it on any line
    for (int k = 0; k < loaded.rule_count; ++k) {
      const Rule& rule = loaded.rules[size_t(k)];
      if (!rule.context || !walk.has_live_trigger[size_t(k)]) continue;
      if (equals_ignoring_case(rule.context->text, text)) continue;  // meant to follow it
      let_fire.push_back(rule.line);
    }
    std::string message = std::string("a one-character ") + spoken.kind + " " + quoted(text) +
                          ": after it every context passes (the context test compares the "
                          "previous line's length less one characters)";
    if (!let_fire.empty())
      message += ", so " + rules_at_lines(let_fire) +
                 (let_fire.size() == 1 ? " answers" : " answer") + " whatever the patron says next";
    findings.warn(spoken.text->line, message);
  }
}

}  // namespace snug::authoring
