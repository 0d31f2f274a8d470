/*
 * Replays a transcript against a script and collects every broken rule as a fault. The log is read
 * into visits, whose line numbers are checked first. Each visit then goes through one replayer
 * shared by all visits and through a fresh one, and the two results must agree, which shows
 * whether a visit leaves anything behind for the next.
 */
#include "support/fuzz_report_replay.h"

#include "authoring/transcript_reader.h"
#include "authoring/visit_replay.h"

namespace snug::fuzzing {

namespace {

// Used when the input brings no script. It has two greetings, two fallbacks, an alias and several
// markers, and its first greeting also stands directly above YES, so a bare transcript can reach
// varied answers.
const char* const own_script =
    "2\nEvening. Crisps?\nHello at *TIME*.\nNOMATCH\n2\nI see.\nGo on, *keyword*.\n"
    "Evening. Crisps?\nYES\n1\nCheese and onion.\n\nBEER\n*ALIAS* ALE\n2\nA pint of *next*.\n"
    "*LAST*\n\n\"\"\n1\nNothing more, this *timeofday*.\n";

const std::vector<Text> endings = {
    "Nice chatting with you\n\n", "Right time to close the bar and chuck you out now. Cheerio\n\n"};

// Compares two replays field by field. The numbers of lines are compared first, so the loop can
// index both lists.
bool same(const authoring::ReplayedVisit& a, const authoring::ReplayedVisit& b) {
  if (a.differs_at != b.differs_at || a.greeting_found != b.greeting_found ||
      a.lines.size() != b.lines.size())
    return false;
  for (size_t i = 0; i < a.lines.size(); ++i) {
    const authoring::ReplayedLine &x = a.lines[i], &y = b.lines[i];
    if (x.said != y.said || x.line != y.line || x.rule != y.rule ||
        x.fallback_slot != y.fallback_slot || x.bar_closed != y.bar_closed ||
        x.answer_line != y.answer_line)
      return false;
  }
  return true;
}

}  // namespace

ReportOutcome replay_transcript_report(std::string_view bytes) {
  ReportOutcome outcome;
  const size_t nul = bytes.find('\0');
  // A NUL as the first byte means an empty script, not the built-in one.
  const std::string script =
      nul == std::string_view::npos ? own_script : std::string(bytes.substr(0, nul));
  // Only the first NUL divides the input; later ones stay in the log and reach the transcript
  // reader.
  const std::string log(nul == std::string_view::npos ? bytes : bytes.substr(nul + 1));

  const authoring::TranscriptReading reading = authoring::read_transcript(log);
  const authoring::TranscriptReading again = authoring::read_transcript(log);
  if (reading.visits.size() != again.visits.size() ||
      reading.problems.size() != again.problems.size())
    outcome.faults.push_back("reading the same log twice gave different visits");
  int last_line = 0;
  for (const authoring::Visit& visit : reading.visits) {
    if (visit.line <= last_line) outcome.faults.push_back("a visit before the one it follows");
    last_line = visit.line;
    for (const authoring::LogRecord& record : visit.records) {
      if (record.line <= last_line) outcome.faults.push_back("a record out of line order");
      last_line = record.line;
    }
  }

  authoring::VisitReplayer replayer(script, endings);
  for (const authoring::Visit& visit : reading.visits) {
    const authoring::ReplayedVisit replayed = replayer.replay(visit);
    ++outcome.visits;
    outcome.lines += int(replayed.lines.size());
    for (const authoring::ReplayedLine& line : replayed.lines) {
      // Each term is 0 or 1, an index of -1 meaning that this kind did not answer. Rule 4 without
      // a fallback and with the bar open gives 1; a rule and a fallback together give 2, and
      // nothing at all gives 0, both faults.
      const int answers = (line.rule >= 0) + (line.fallback_slot >= 0) + line.bar_closed;
      if (answers != 1)
        outcome.faults.push_back("a line answered " + std::to_string(answers) + " times");
      // A closing bar answers without a line of the script, so only the other two kinds must name
      // one.
      if (!line.bar_closed && line.answer_line <= 0)
        outcome.faults.push_back("an answer without its script line");
    }
    authoring::VisitReplayer alone(script, endings);
    if (!same(replayed, alone.replay(visit)))
      outcome.faults.push_back(
          "a visit replayed after others differs from its replay alone, at "
          "log line " +
          std::to_string(visit.line));
  }
  return outcome;
}

}  // namespace snug::fuzzing
