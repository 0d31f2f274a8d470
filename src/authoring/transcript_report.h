// `snugchat --report [--script FILE] LOG...`: what patrons said in real visits, read back from
// transcripts and replayed through the conversation with the current script: how many visits and
// lines, the lines no rule answered (grouped by their text in capitals, most frequent first), how
// often each rule fired, the rules and answers never used, and the share of fallback answers in
// each visit.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "common/text.h"

namespace snug::authoring {

// Prints the report on `out`; a log that cannot be read or is not a transcript, and records that
// cannot be used, are told on `err` and the rest is reported. Returns 0, or 2 when the script or
// a log cannot be read or a log is not a transcript.
int run_report(const std::string& script_path, const std::vector<std::string>& log_paths,
               const std::vector<Text>& ending_lines, std::ostream& out, std::ostream& err);

}  // namespace snug::authoring
