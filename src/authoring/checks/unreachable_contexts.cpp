// Contexts that no line Rufus can say fits, so that their rule never fires: directly, or because
// the only lines that fit belong to rules that never fire themselves.
#include <algorithm>

#include "authoring/checks/check_units.h"
#include "authoring/readable_text.h"
#include "authoring/script_check.h"
#include "engine/rule_matching.h"

namespace snug::authoring {

void check_unreachable_contexts(const ScriptWalk& walk, Findings& findings) {
  const LoadedScript& loaded = walk.loaded();
  const std::vector<Text>& endings = walk.settings.ending_lines;
  for (int k = 0; k < loaded.rule_count; ++k) {
    if (!walk.context_unreachable[size_t(k)]) continue;
    const StoredText& context = *loaded.rules[size_t(k)].context;
    const bool fits_ending = std::any_of(endings.begin(), endings.end(), [&](const Text& line) {
      return engine::context_matches(context.text, line);
    });
    if (fits_ending)
      findings.warn(context.line, "the context " + quoted(context.text) +
                                      " fits only a closing line, after which nothing more is "
                                      "said: the rule never fires");
    else
      findings.warn(context.line, "no line Rufus can say fits the context " + quoted(context.text) +
                                      ", so the rule never fires");
  }
}

}  // namespace snug::authoring
