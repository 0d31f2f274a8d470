// Lines longer than a script may hold, lines so long that the loader cuts them, and a last line
// without its line feed, whose last character the loader removes unseen.
#include "authoring/checks/check_units.h"
#include "authoring/readable_text.h"

namespace snug::authoring {

namespace {
constexpr size_t line_capacity = 997;  // characters before the line feed
}

void check_line_lengths(const ScriptWalk& walk, Findings& findings) {
  script::ScriptReader reader = walk.source.reader();
  script::ScriptLine last;
  try {
    for (;;) {
      last = reader.next_line();
      // A line past the most the loader keeps is cut there; the loader reads on after it.
      if (last.dropped > 0)
        findings.warn(last.number, "the line is longer than " +
                                       std::to_string(script::script_line_cap) +
                                       " characters, the most a line keeps: the rest of it is "
                                       "never read");
      else if (without_line_feed(last.text).size() > line_capacity)
        findings.warn(last.number,
                      "the line is longer than " + std::to_string(line_capacity) + " characters");
    }
  } catch (const script::EndOfScript&) {
  }
  if (last.number == 0 || last.text.ends_with('\n')) return;
  // Lines taken as text lose their last character unseen; count and comment lines are only
  // parsed or skipped.
  if (walk.last_read.number != last.number) return;  // the loader stopped before it
  switch (walk.last_read.role) {
    case Role::greeting_comment:
    case Role::body_comment:
    case Role::greeting_count:
    case Role::nomatch_count:
      return;
    default:
      findings.warn(last.number, "the last line has no line feed, so its last character " +
                                     quoted(last.text.substr(last.text.size() - 1)) + " is lost");
  }
}

}  // namespace snug::authoring
