/*
 * Replays the visits of the given logs with a script and reports how the script dealt with the
 * patrons' lines. Each log goes through read_log and read_transcript, and each visit through the
 * VisitReplayer. Counts of rules, answers and unanswered lines are gathered over the visits first,
 * and the report's sections are written from them afterwards. The counts come from the replay, not
 * from the recorded answers. Names of rules and answers come from one load of the tables, looked
 * up by rule index and script line.
 */
#include "authoring/transcript_report.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <sstream>

#include "authoring/loaded_script.h"
#include "authoring/readable_text.h"
#include "authoring/script_bytes.h"
#include "authoring/transcript_reader.h"
#include "authoring/visit_replay.h"

namespace snug::authoring {

namespace {

// Binary mode keeps the carriage returns, which the transcript reader takes out itself. An empty
// file gives an empty string, which run_report then tells as no transcript.
std::optional<std::string> read_log(const std::string& path, std::string& error) {
  std::error_code code;
  if (std::filesystem::is_directory(path, code)) {
    error = "it is a folder";
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (in.bad()) {
    error = "read error";
    return std::nullopt;
  }
  return bytes.str();
}

std::string count_of(size_t n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Adds half the divisor to round to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67%. A visit
// without lines gives "-", which also avoids dividing by zero.
std::string percent(size_t part, size_t whole) {
  if (whole == 0) return "-";
  return std::to_string((part * 100 + whole / 2) / whole) + "%";
}

// Text at or over the width comes back whole, so a long path pushes its row to the right instead
// of losing characters.
std::string padded(const std::string& text, size_t width, bool right = false) {
  if (text.size() >= width) return text;
  const std::string pad(width - text.size(), ' ');
  return right ? pad + text : text + pad;
}

std::string date_time(const Visit& visit) {
  char text[32];
  std::snprintf(text, sizeof text, "%02d/%02d/%04d %02d:%02d", visit.date.day, visit.date.month,
                visit.date.year, visit.time.hour, visit.time.minute);
  return text;
}

// The patron's line as the report groups it: in capitals, as the rules see it, without the
// spaces around it.
Text grouping_text(const Text& said) {
  // "  a pint " gives "A PINT". A line of spaces alone gives an empty text, so such lines share
  // one group.
  Text text = upper_copy(said);
  const size_t first = text.find_first_not_of(' ');
  if (first == Text::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

struct VisitSummary {
  std::string log;
  // Points into the readings run_report keeps, so a summary must not outlive them.
  const Visit* visit;
  size_t lines = 0, fallbacks = 0, unanswered = 0;
  // 0 when the replay does not differ from the record.
  int differs_at = 0;
};

}  // namespace

// A script that cannot be read ends the run before the report starts. A log that cannot be read,
// or is no transcript, is told on `err` and passed over: the report covers the others, and 2 is
// returned at the end.
int run_report(const std::string& script_path, const std::vector<std::string>& log_paths,
               const std::vector<Text>& ending_lines, std::ostream& out, std::ostream& err) {
  std::string error;
  const std::optional<std::string> script = read_script_bytes(script_path, error);
  if (!script) {
    err << "snugchat: cannot read " << script_path << ": " << error << "\n";
    return 2;
  }
  int status = 0;
  VisitReplayer replayer(*script, ending_lines);
  std::vector<TranscriptReading> readings;  // kept: the summaries point into them
  // At most one reading is added for each path, so with this room none moves while `reading` and
  // the summaries refer to it.
  readings.reserve(log_paths.size());
  std::vector<VisitSummary> visits;
  std::map<Text, size_t> unanswered;  // the lines no rule answered, by their grouping text
  std::map<int, size_t> fired;        // per rule index
  std::map<int, bool> answer_said;    // per script line of an answer or fallback
  size_t lines = 0, fallback_lines = 0, closed_lines = 0;

  for (const std::string& path : log_paths) {
    const std::optional<std::string> bytes = read_log(path, error);
    if (!bytes) {
      err << "snugchat: cannot read " << path << ": " << error << "\n";
      status = 2;
      continue;
    }
    readings.push_back(read_transcript(*bytes));
    const TranscriptReading& reading = readings.back();
    if (!reading.is_transcript) {
      err << "snugchat: " << path
          << " is not a snugchat transcript: it does not begin with a visit's header (a row of "
             "34 asterisks, DATE, TIME and DATA lines)\n";
      status = 2;
      continue;
    }
    for (const TranscriptReading::Problem& problem : reading.problems)
      err << path << ":" << problem.line << ": " << problem.message << "\n";
    for (const Visit& visit : reading.visits) {
      const ReplayedVisit replayed = replayer.replay(visit);
      VisitSummary summary{path, &visit, replayed.lines.size(), 0, 0, replayed.differs_at};
      for (const ReplayedLine& line : replayed.lines) {
        if (line.rule >= 0) ++fired[line.rule];
        if (line.answer_line) answer_said[line.answer_line] = true;
        if (line.rule >= 0) continue;
        ++summary.unanswered;
        ++unanswered[grouping_text(line.said)];
        // A line that closed the bar is unanswered but not counted as a fallback. Of 10 lines with
        // 3 unanswered, 1 of them closing, 2 are fallbacks and the share is 20%.
        if (line.bar_closed)
          ++closed_lines;
        else
          ++summary.fallbacks;
      }
      lines += summary.lines;
      fallback_lines += summary.fallbacks;
      visits.push_back(summary);
    }
  }

  // What the report is about.
  out << "Report on " << count_of(visits.size(), "visit", "visits") << " ("
      << count_of(lines, "line", "lines") << " from patrons) replayed with " << script_path << "\n";
  out << count_of(fallback_lines, "line", "lines") << " got a fallback answer ("
      << percent(fallback_lines, lines) << ")";
  if (closed_lines) out << ", " << count_of(closed_lines, "line", "lines") << " closed the bar";
  out << "\n";

  out << "\nVisits: where each begins, its date and time, its lines and the share of fallback "
         "answers\n";
  for (const VisitSummary& v : visits) {
    out << "  " << padded(v.log + ":" + std::to_string(v.visit->line), 22) << " "
        << date_time(*v.visit) << "  " << padded(count_of(v.lines, "line", "lines"), 9, true)
        << "  " << padded(std::to_string(v.fallbacks), 4, true) << " fallback"
        << (v.fallbacks == 1 ? " " : "s") << " " << padded(percent(v.fallbacks, v.lines), 4, true);
    if (v.differs_at)
      out << "  the recorded answers differ from the replay from line " << v.differs_at
          << " on (the script has changed since?): counted from the replay";
    out << "\n";
  }

  out << "\nLines no rule answered, by their text in capitals, most frequent first\n";
  std::vector<std::pair<size_t, Text>> by_count;
  for (const auto& [text, n] : unanswered) by_count.push_back({n, text});
  // The map gives the texts in sorted order and the sort is stable, so equal counts stay in that
  // order: ALE 1, BEER 3, PIE 1 come out as BEER, ALE, PIE.
  std::stable_sort(by_count.begin(), by_count.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [n, text] : by_count)
    out << "  " << padded(std::to_string(n), 6, true) << "  " << authoring::quoted(text) << "\n";
  if (by_count.empty()) out << "  none\n";

  // One load serves the names below, at the first visit's hour, or 20 when there is no visit.
  // `fired` holds indexes from replays at other hours too, so a rule must keep its index whatever
  // the hour.
  const State& tables = replayer.loaded(visits.empty() ? 20 : visits.front().visit->time.hour);
  const auto rule_name = [&](int k) {
    const Rule& rule = tables.rules[size_t(k)];
    std::string name =
        script_path + ":" + std::to_string(rule.line) + "  " + authoring::quoted(rule.phrase.text);
    // A follow-up is known by what it follows.
    if (rule.context) {
      const Text& context = rule.context->text;
      // A context of 41 characters becomes 37 and three dots, 40 in all; one of exactly 40 is
      // shown whole.
      name += " after " +
              authoring::quoted(context.size() > 40 ? context.substr(0, 37) + "..." : context);
    }
    return name;
  };
  out << "\nRules that fired, most often first\n";
  std::vector<std::pair<size_t, int>> rules_by_count;
  for (const auto& [k, n] : fired) rules_by_count.push_back({n, k});
  std::stable_sort(rules_by_count.begin(), rules_by_count.end(),
                   [](const auto& a, const auto& b) { return a.first > b.first; });
  for (const auto& [n, k] : rules_by_count)
    out << "  " << padded(std::to_string(n), 6, true) << "  " << rule_name(k) << "\n";
  if (rules_by_count.empty()) out << "  none\n";

  std::vector<int> never;
  for (int k = 0; k < tables.rule_count; ++k)
    if (!fired.count(k)) never.push_back(k);
  out << "\nRules that never fired (" << never.size() << " of " << tables.rule_count << ")\n";
  for (int k : never) out << "          " << rule_name(k) << "\n";

  // The answers never given: of the rules that fired (a rule that never fired gave none), and
  // the fallback answers.
  out << "\nAnswers never given, of the rules that fired and of the fallbacks\n";
  size_t unused = 0;
  // answer_order must name filled slots only, as each is dereferenced here. An answer counts as
  // given by its script line, so the same words on two lines are told apart.
  for (const auto& [k, n] : fired)
    for (int slot : answer_order(tables.rules[size_t(k)])) {
      const StoredText& answer = *tables.rules[size_t(k)].response[size_t(slot)];
      if (answer_said.count(answer.line)) continue;
      ++unused;
      out << "          " << script_path << ":" << answer.line << "  "
          << authoring::quoted(answer.text) << "\n";
    }
  // Starts at the slot at nomatch_count, not one below it, since a longer earlier section may have
  // left a usable line there. A count of 1 looks at slots 1 and 0; a count equal to the table's
  // size starts at the last slot.
  for (int top = tables.nomatch_count, k = std::min(top, int(tables.nomatch.size()) - 1); k >= 0;
       --k) {
    const Slot& fallback = tables.nomatch[size_t(k)];
    if (!fallback || answer_said.count(fallback->line)) continue;
    ++unused;
    out << "          " << script_path << ":" << fallback->line << "  "
        << authoring::quoted(fallback->text) << "  (fallback)\n";
  }
  if (!unused) out << "  none\n";
  return status;
}

}  // namespace snug::authoring
