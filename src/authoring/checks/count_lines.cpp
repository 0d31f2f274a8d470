// Count lines: one that holds no number (unless the shift it causes is told), counts above what
// a script may hold, a rule that declares no answers, and more aliases than a rule holds.
#include "authoring/checks/check_units.h"
#include "authoring/readable_text.h"
#include "script/count_line.h"

namespace snug::authoring {

namespace {
constexpr int fallback_capacity = nomatch_capacity - 1;  // the last slot only ends the search
}

void check_count_lines(const ScriptWalk& walk, Findings& findings) {
  std::vector<int> aliases;  // per rule read
  for (const ReadLine& read : walk.lines) {
    const int n = read.line.number;
    if (read.role == Role::alias) {
      if (size_t(read.rule) >= aliases.size()) aliases.resize(size_t(read.rule) + 1, 0);
      if (++aliases[size_t(read.rule)] == alias_capacity + 1)
        findings.warn(n, "more than " + std::to_string(alias_capacity) + " aliases in one rule");
      continue;
    }
    const bool greetings = read.role == Role::greeting_count;
    const bool fallbacks = read.role == Role::nomatch_count;
    const bool answers = read.role == Role::answer_count;
    if (!greetings && !fallbacks && !answers) continue;
    const Text& text = read.line.text;
    if (!has_count_digits(text)) {
      const ReadingShift* shift = walk.shift_at(n);
      if (shift && shift->first_line == n) continue;  // told with what it shifts
      if (fallbacks && !text.empty() && text[0] == ';')
        findings.warn(n,
                      "a comment line right after \"NOMATCH\" is read as the fallback count and "
                      "counts 0: no fallback answer is loaded");
      else
        findings.warn(n, "count line " + quoted(without_line_feed(text)) +
                             " holds no number and counts 0: " +
                             (greetings   ? "no greeting is loaded"
                              : fallbacks ? "no fallback answer is loaded"
                                          : "the rule has no answers and never fires"));
      continue;
    }
    const int count = script::parse_count(text);
    const int capacity = greetings   ? greeting_capacity
                         : fallbacks ? fallback_capacity
                                     : response_capacity;
    const char* list = greetings ? "greetings" : fallbacks ? "fallback answers" : "answers";
    if (count > capacity)
      findings.warn(n, "declares " + std::to_string(count) + " " + list + ", more than the " +
                           std::to_string(capacity) + " a script may hold");
    else if (answers && count <= 0)
      findings.warn(n, "the rule declares no answers and never fires");
  }
}

}  // namespace snug::authoring
