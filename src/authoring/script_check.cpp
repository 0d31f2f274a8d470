/*
 * Runs the table of check units over one walk of the loaded script and gathers their findings into
 * a report, which run_check prints. The walk is built first and shared by the units. Each unit
 * writes through its own Findings into the same two bounded collectors, one for warnings and one
 * for notes, and the report is taken from them after the last unit has run.
 */
#include "authoring/script_check.h"

#include <algorithm>
#include <ostream>

#include "authoring/check_walk.h"
#include "authoring/checks/check_units.h"

namespace snug::authoring {

CheckReport check_script(const std::string& bytes, const CheckSettings& settings) {
  // The temporary source lives until the inner call returns, so the walk can read from it
  // throughout.
  return check_script(ScriptSource(bytes), settings);
}

CheckReport check_script(const ScriptSource& source, const CheckSettings& settings) {
  const ScriptWalk walk(source, settings);
  EarliestFindings warnings(settings.most_kept);
  EarliestFindings notes(settings.most_kept);
  for (const CheckUnit& unit : check_units()) {
    // Where the reading is out of step, what a line was read as says nothing of what it was
    // meant as: the shift is told where it starts.
    Findings found(warnings, notes, unit.follows_reading ? &walk : nullptr);
    unit.run(walk, found);
  }
  CheckReport report;
  // The counts include findings that were dropped: with 6 warnings and most_kept 2, the report
  // holds two and warnings_found is 6.
  report.warnings = warnings.take_in_line_order();
  report.notes = notes.take_in_line_order();
  report.warnings_found = warnings.count();
  report.notes_found = notes.count();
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
  // Settings only point at the word list, so `words` must outlive the check. An unreadable list
  // gives a null pointer and the run goes on.
  CheckSettings settings{ending_lines, path, words ? &*words : nullptr, word_list_path};
  const CheckReport report = check_script(*source, settings);

  // Warnings and notes together in line order, as a compiler gives them.
  struct Told {
    // Points into the report's vectors, which must stay unchanged until the last line is printed.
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
  // With 10003 found and 10000 kept, the line tells of 3 more.
  const auto tell_not_shown = [&](int found, std::size_t shown, const char* one,
                                  const char* many) {
    if (std::size_t(found) > shown)
      out << path << ": ... and " << plural(found - int(shown), one, many) << " not shown\n";
  };
  tell_not_shown(report.warnings_found, report.warnings.size(), "more warning", "more warnings");
  tell_not_shown(report.notes_found, report.notes.size(), "more note", "more notes");
  const ScriptSummary& s = report.summary;
  out << path << ": " << plural(s.greetings, "greeting", "greetings") << ", "
      << plural(s.rules, "rule", "rules") << ", " << plural(s.fallbacks, "fallback", "fallbacks")
      << ", " << plural(s.aliases, "alias", "aliases") << ", "
      << plural(s.answers, "answer", "answers") << "; "
      << (report.warnings_found == 0 ? std::string("no warnings")
                                     : plural(report.warnings_found, "warning", "warnings"));
  if (report.notes_found > 0) out << ", " << plural(report.notes_found, "note", "notes");
  out << "\n";
  // Judged by the number found, not the number kept, so a limit of 0 could not hide a warning.
  return report.warnings_found == 0 ? 0 : 1;
}

}  // namespace snug::authoring
