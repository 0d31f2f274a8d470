#include "authoring/script_check.h"

#include <algorithm>
#include <ostream>

#include "authoring/check_walk.h"
#include "authoring/checks/check_units.h"

namespace snug::authoring {

CheckReport check_script(const std::string& bytes, const CheckSettings& settings) {
  return check_script(ScriptSource(bytes), settings);
}

CheckReport check_script(const ScriptSource& source, const CheckSettings& settings) {
  const ScriptWalk walk(source, settings);
  CheckReport report;
  for (const CheckUnit& unit : check_units()) {
    // Where the reading is out of step, what a line was read as says nothing of what it was
    // meant as: the shift is told where it starts.
    Findings found(report, unit.follows_reading ? &walk : nullptr);
    unit.run(walk, found);
  }
  const auto by_line = [](const Warning& a, const Warning& b) { return a.line < b.line; };
  std::stable_sort(report.warnings.begin(), report.warnings.end(), by_line);
  std::stable_sort(report.notes.begin(), report.notes.end(), by_line);
  report.summary = summarise(walk.loaded());
  return report;
}

int run_check(const std::string& path, const std::vector<Text>& ending_lines, std::ostream& out,
              std::ostream& err, const std::string& word_list_path) {
  std::string error;
  const std::optional<ScriptSource> source = ScriptSource::open(path, error);
  if (!source) {
    err << "snugchat: cannot read " << path << ": " << error << "\n";
    return 2;
  }
  const std::optional<WordList> words = WordList::read(word_list_path);
  CheckSettings settings{ending_lines, path, words ? &*words : nullptr, word_list_path};
  const CheckReport report = check_script(*source, settings);

  // Warnings and notes together in line order, as a compiler gives them.
  struct Told {
    const Warning* w;
    const char* kind;
  };
  std::vector<Told> told;
  for (const Warning& w : report.warnings) told.push_back({&w, "warning"});
  for (const Warning& n : report.notes) told.push_back({&n, "note"});
  std::stable_sort(told.begin(), told.end(),
                   [](const Told& a, const Told& b) { return a.w->line < b.w->line; });
  for (const Told& t : told) {
    out << path;
    if (t.w->line > 0) out << ":" << t.w->line;
    out << ": " << t.kind << ": " << t.w->message << "\n";
  }
  const ScriptSummary& s = report.summary;
  out << path << ": " << plural(s.greetings, "greeting", "greetings") << ", "
      << plural(s.rules, "rule", "rules") << ", " << plural(s.fallbacks, "fallback", "fallbacks")
      << ", " << plural(s.aliases, "alias", "aliases") << ", "
      << plural(s.answers, "answer", "answers") << "; "
      << (report.warnings.empty() ? std::string("no warnings")
                                  : plural(int(report.warnings.size()), "warning", "warnings"));
  if (!report.notes.empty()) out << ", " << plural(int(report.notes.size()), "note", "notes");
  out << "\n";
  return report.warnings.empty() ? 0 : 1;
}

}  // namespace snug::authoring
