// An answer text stored more than once, among the rules' answers and the fallback answers: every
// copy is used up on its own, so a patron can hear the same line twice in one visit.
#include <algorithm>
#include <map>

#include "authoring/checks/check_units.h"
#include "authoring/checks/spoken_lines.h"
#include "authoring/readable_text.h"

namespace snug::authoring {

void check_repeated_answers(const ScriptWalk& walk, Findings& findings) {
  std::map<Text, std::vector<int>> lines_of;
  for (const SpokenLine& spoken : spoken_lines(walk)) {
    if (std::string_view(spoken.kind) == "greeting") continue;  // said once, at the opening
    if (spoken.text->text.empty()) continue;                    // told as an empty line
    lines_of[spoken.text->text].push_back(spoken.text->line);
  }
  for (auto& [text, lines] : lines_of) {
    if (lines.size() < 2) continue;
    std::sort(lines.begin(), lines.end());
    // All the lines, up to a dozen; a longer list is a generated script, not a slip.
    constexpr size_t shown = 12;
    std::string at;
    for (size_t i = 0; i < lines.size() && i < shown; ++i) {
      if (i > 0) at += (i + 1 == lines.size()) ? " and " : ", ";
      at += std::to_string(lines[i]);
    }
    if (lines.size() > shown) at += " and " + std::to_string(lines.size() - shown) + " more";
    findings.warn(lines.front(), "the answer " + quoted(text) + " is stored " +
                                     std::to_string(lines.size()) + " times, at lines " + at +
                                     ": a patron can hear it more than once in a visit");
  }
}

}  // namespace snug::authoring
