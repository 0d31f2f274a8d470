// Replaying a recorded visit through the real conversation engine, for the report: the script is
// loaded at the hour the visit's header records (the part of the day changes stored lines), the
// opening is the greeting the transcript records, and each of the patron's recorded lines goes
// through the same exchange a conversation runs. The shuffles are the same on every run of a
// script, so for a transcript made with this script the replay answers exactly as the visit did.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "authoring/transcript_reader.h"
#include "common/state.h"

namespace snug::authoring {

// What answered one of the patron's lines in the replay.
struct ReplayedLine {
  Text said;                // the patron's line, as typed
  int line = 0;             // its record's line in the log
  int rule = -1;            // the rule that fired, or -1
  int fallback_slot = -1;   // the fallback slot used, or -1
  bool bar_closed = false;  // no rule fired and no fallback was left
  int answer_line = 0;      // the script line of the answer given (0 when the bar closed)
};

struct ReplayedVisit {
  std::vector<ReplayedLine> lines;
  // The first record where the recorded answer is not the replay's (the script has changed
  // since the visit, or the log was not made with it); 0 when they all agree.
  int differs_at = 0;
  bool greeting_found = true;  // the recorded greeting is one of the script's
};

class VisitReplayer {
 public:
  // `script` is the script's bytes; `ending_lines` the two closing lines (goodbye, close bar).
  VisitReplayer(std::string script, std::vector<Text> ending_lines);
  ~VisitReplayer();

  // Replays the visit in the global state, which it leaves as the visit ended.
  ReplayedVisit replay(const Visit& visit);

  // The loaded tables, as at the start of every visit, at the given hour's part of the day.
  const State& loaded(int hour);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace snug::authoring
