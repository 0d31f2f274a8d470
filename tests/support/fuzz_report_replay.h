// The report's code path on arbitrary bytes, for its fuzz target and the tests that replay it:
// transcripts read back and their visits replayed through the conversation.
#pragma once

#include <string_view>

#include "support/fuzz_replay.h"

namespace snug::fuzzing {

// The input is split at its first NUL byte: before it, the script; after it, the transcript.
// Without a NUL the whole input is the transcript, replayed with a small script of our own.
// What must hold: reading the same bytes twice gives the same visits; records stand in the order
// of their lines; every replayed line was answered by one rule, one fallback or the closing bar;
// and a visit replays the same after other visits as on its own (the replay puts back only what
// each visit used up).
struct ReportOutcome {
  int visits = 0;
  int lines = 0;  // the patrons' lines replayed
  Faults faults;
};
ReportOutcome replay_transcript_report(std::string_view bytes);

}  // namespace snug::fuzzing
