// `snugchat --report` on transcripts made by real runs of the built binary, checked against what
// `--trace` told for the same runs: the lines that got a fallback answer and the rules that fired.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <sstream>

#include "support/test_support.h"

namespace snug::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// What the trace of a run told, line by line of the patron's: the rule's script line, or 0 for
// a fallback answer or the bar closing.
struct Traced {
  std::map<int, int> fired;               // rule line -> times
  std::map<std::string, int> unanswered;  // the patron's line in capitals -> times
  int lines = 0;
};

void add_trace(Traced& traced, const std::string& trace, const std::vector<std::string>& typed) {
  const std::vector<std::string> told = lines_of(trace);
  ASSERT_LE(told.size(), typed.size()) << trace;
  const std::regex rule("^trace: rule at line ([0-9]+) fired");
  for (size_t i = 0; i < told.size(); ++i) {
    ++traced.lines;
    std::smatch m;
    if (std::regex_search(told[i], m, rule)) {
      ++traced.fired[std::stoi(m[1])];
    } else {
      ASSERT_THAT(told[i], HasSubstr("no rule fired")) << told[i];
      std::string capitals;
      for (char c : typed[i]) capitals += char(std::toupper(static_cast<unsigned char>(c)));
      ++traced.unanswered[capitals];
    }
  }
}

// The report's counted lines under a heading, up to the next empty line: "COUNT  rest".
std::map<std::string, int> counted_section(const std::string& report, const std::string& heading) {
  std::map<std::string, int> counts;
  const size_t at = report.find(heading);
  if (at == std::string::npos) return counts;
  const std::vector<std::string> lines = lines_of(report.substr(at));
  const std::regex entry("^ +([0-9]+)  (.*)$");
  for (size_t i = 1; i < lines.size() && !lines[i].empty(); ++i) {
    std::smatch m;
    if (std::regex_match(lines[i], m, entry)) counts[m[2]] = std::stoi(m[1]);
  }
  return counts;
}

// The rules that fired, by their script line.
std::map<int, int> fired_rules(const std::string& report) {
  std::map<int, int> fired;
  const std::regex where("^[^:]+:([0-9]+)  ");
  for (const auto& [rest, n] : counted_section(report, "Rules that fired")) {
    std::smatch m;
    if (std::regex_search(rest, m, where)) fired[std::stoi(m[1])] = n;
  }
  return fired;
}

std::map<std::string, int> unanswered_lines(const std::string& report) {
  std::map<std::string, int> lines;
  for (const auto& [quoted, n] : counted_section(report, "Lines no rule answered"))
    lines[quoted.substr(1, quoted.size() - 2)] = n;
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

// Two greetings, each with its follow-up, a rule with "*timeofday*" and "*TIME*", a rule that
// gives out, and three fallbacks.
const std::string script =
    "2\n"
    "Evening. Crisps?\n"
    "Hello. Ale or lager?\n"
    "NOMATCH\n"
    "3\n"
    "I see.\n"
    "Go on.\n"
    "Fancy that.\n"
    "Evening. Crisps?\n"
    "YES\n"
    "1\n"
    "Cheese and onion it is.\n"
    "Hello. Ale or lager?\n"
    "\"\"\n"
    "1\n"
    "One *next*, coming up.\n"
    "\n"
    " TIME\n"
    "1\n"
    "It is *TIME* this *timeofday*.\n"
    "\n"
    "BEER\n"
    "2\n"
    "A pint.\n"
    "Another pint.\n";

struct Run {
  const char* seed;
  std::vector<std::string> typed;
};

// Seeds 1 and 2 open with the first greeting, 1000 and 99999 with the second.
const std::vector<Run> runs = {
    {"1", {"yes", "what time is it", "beer", "beer", "beer", "hm"}},
    {"1000", {"ale", "hm", "what's the time", "beer"}},
    {"2", {"no", "Hm", "whatever", "beer", "more", "bye now"}},  // the fallbacks run out
    {"99999", {"yes"}},
};

// The runs, their traces added up, in a folder with the script.
Traced make_runs(const TempDir& dir) {
  write_file(dir / "snugchat.dat", script);
  Traced traced;
  for (const Run& run : runs) {
    const RunResult r = run_snugchat(dir.path(), std::string("--trace --seed ") + run.seed,
                                     joined(run.typed) + "bye\n");
    EXPECT_EQ(r.status, 0) << r.err;
    add_trace(traced, r.err, run.typed);
  }
  return traced;
}

TEST(ReportOption, ListsExactlyTheFallbackLinesAndTheRulesTheTraceTold) {
  TempDir dir;
  const Traced traced = make_runs(dir);
  const RunResult report = run_snugchat(dir.path(), "--report snugchat.log", "");
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(report.err, "");
  EXPECT_THAT(report.out, HasSubstr("Report on 4 visits (" + std::to_string(traced.lines) +
                                    " lines from patrons) replayed with snugchat.dat"));
  EXPECT_EQ(unanswered_lines(report.out), traced.unanswered) << report.out;
  EXPECT_EQ(fired_rules(report.out), traced.fired) << report.out;
  EXPECT_THAT(report.out, Not(HasSubstr("differ"))) << report.out;
  // Both greetings opened a run, so both follow-ups fired: the replay opened with the greeting
  // each transcript recorded.
  EXPECT_TRUE(traced.fired.count(9) && traced.fired.count(13)) << report.out;
}

TEST(ReportOption, SharesOfFallbacksPerVisitAndWhatWasNeverUsed) {
  TempDir dir;
  make_runs(dir);
  const RunResult report = run_snugchat(dir.path(), "--report snugchat.log", "");
  const std::vector<std::string> out = lines_of(report.out);
  // The third run: five lines, the first three fallbacks, then the bar closes on "more".
  EXPECT_THAT(report.out, HasSubstr("6 lines got a fallback answer (38%), 1 line closed the bar"));
  EXPECT_THAT(report.out, ::testing::ContainsRegex("  6 lines +2 fallbacks +33%"));
  EXPECT_THAT(report.out, ::testing::ContainsRegex("  4 lines +1 fallback  +25%"));
  EXPECT_THAT(report.out, ::testing::ContainsRegex("  5 lines +3 fallbacks +60%"));
  EXPECT_THAT(report.out, ::testing::ContainsRegex("  1 line +0 fallbacks +0%"));
  // Every rule fired and every fallback was said; one answer of BEER was given each time.
  EXPECT_THAT(report.out, HasSubstr("Rules that never fired (0 of 4)\n"));
  EXPECT_THAT(report.out, HasSubstr("Answers never given, of the rules that fired and of the "
                                    "fallbacks\n  none\n"));
}

TEST(ReportOption, SeveralLogsAndTheScriptNamedWithScript) {
  TempDir dir;
  const Traced traced = make_runs(dir);
  std::filesystem::create_directory(dir / "bar");
  std::filesystem::rename(dir / "snugchat.dat", dir / "bar" / "rufus.dat");
  const std::string log = read_file(dir / "snugchat.log");
  // The same log twice: every count doubles.
  write_file(dir / "again.log", log);
  const RunResult report =
      run_snugchat(dir.path(), "--report --script bar/rufus.dat snugchat.log again.log", "");
  ASSERT_EQ(report.status, 0) << report.err;
  std::map<int, int> twice;
  for (const auto& [line, n] : traced.fired) twice[line] = 2 * n;
  EXPECT_EQ(fired_rules(report.out), twice) << report.out;
  EXPECT_THAT(report.out, HasSubstr("Report on 8 visits"));
  EXPECT_THAT(report.out, HasSubstr("bar/rufus.dat:9  \"YES\""));
}

TEST(ReportOption, SaysWhichVisitsTheChangedScriptAnswersOtherwise) {
  TempDir dir;
  make_runs(dir);
  // BEER gives other answers now: the visits that asked for beer are counted from the replay.
  std::string changed = script;
  changed.replace(changed.find("A pint."), 7, "A half.");
  write_file(dir / "snugchat.dat", changed);
  const RunResult report = run_snugchat(dir.path(), "--report snugchat.log", "");
  ASSERT_EQ(report.status, 0) << report.err;
  int differing = 0;
  for (const std::string& line : lines_of(report.out))
    if (line.find("the recorded answers differ from the replay") != std::string::npos) ++differing;
  EXPECT_EQ(differing, 3) << report.out;  // all but the run that only said yes
}

TEST(ReportOption, LoadsTheScriptAtTheHourTheHeaderRecords) {
  TempDir dir;
  make_runs(dir);
  // Another part of the day in every header: "*timeofday*" gives another word, so the visits
  // that asked the time differ from the replay; a header at the same hour as the runs does not.
  std::string log = read_file(dir / "snugchat.log");
  const std::regex time_line("TIME: ([0-9][0-9]):");
  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, time_line));
  const int hour = std::stoi(m[1]);
  const std::string other = hour < 12 ? "20" : "08";
  write_file(dir / "moved.log", std::regex_replace(log, time_line, "TIME: " + other + ":"));
  const RunResult moved = run_snugchat(dir.path(), "--report moved.log", "");
  int differing = 0;
  for (const std::string& line : lines_of(moved.out))
    if (line.find("differ from the replay") != std::string::npos) ++differing;
  EXPECT_EQ(differing, 2) << moved.out;  // the two runs that asked the time
}

TEST(ReportOption, AKilledRunAndARecordCutShortLoseNothingElse) {
  TempDir dir;
  const Traced traced = make_runs(dir);
  std::string log = read_file(dir / "snugchat.log");
  // A run killed after its first answer (every record is written whole), then one that stopped
  // in the middle of writing a record.
  log +=
      "**********************************\r\nDATE: 24/12/2026\r\nTIME: 21:00\r\n"
      "DATA: Rufus & Human\r\n**********************************\r\n\r\n"
      "RUFUS> Evening. Crisps?\r\n\r\nHuman> yes \r\n\r\nRUFUS> Cheese and onion it is.\r\n\r\n";
  log +=
      "**********************************\r\nDATE: 24/12/2026\r\nTIME: 21:05\r\n"
      "DATA: Rufus & Human\r\n**********************************\r\n\r\n"
      "RUFUS> Hello. Ale or lager?\r\n\r\nHuman> beer \r\n\r\nRUFUS> One beer, coming up.\r\n\r\n"
      "Human> bee";
  write_file(dir / "snugchat.log", log);
  const RunResult report = run_snugchat(dir.path(), "--report snugchat.log", "");
  EXPECT_EQ(report.status, 0);
  EXPECT_THAT(report.err, ::testing::MatchesRegex(
                              "snugchat.log:[0-9]+: the last record is cut short \\(the run ended "
                              "while writing it\\): left out\n"));
  EXPECT_THAT(report.out, HasSubstr("Report on 6 visits (" + std::to_string(traced.lines + 2) +
                                    " lines from patrons)"));
  EXPECT_THAT(report.out, Not(HasSubstr("differ"))) << report.out;
}

TEST(ReportOption, BadInputIsToldAndTheRestReported) {
  TempDir dir;
  make_runs(dir);
  write_file(dir / "notes.txt", "shopping: crisps, ale\n");
  std::filesystem::create_directory(dir / "folder");
  const RunResult report =
      run_snugchat(dir.path(), "--report missing.log notes.txt folder snugchat.log", "");
  EXPECT_EQ(report.status, 2);
  EXPECT_THAT(report.err,
              HasSubstr("snugchat: cannot read missing.log: No such file or directory\n"));
  EXPECT_THAT(report.err, HasSubstr("snugchat: notes.txt is not a snugchat transcript"));
  EXPECT_THAT(report.err, HasSubstr("snugchat: cannot read folder: it is a folder\n"));
  EXPECT_THAT(report.out, HasSubstr("Report on 4 visits"));

  const RunResult no_script =
      run_snugchat(dir.path(), "--report --script none.dat snugchat.log", "");
  EXPECT_EQ(no_script.status, 2);
  EXPECT_THAT(no_script.err, HasSubstr("snugchat: cannot read none.dat"));
  EXPECT_EQ(no_script.out, "");

  const RunResult no_log = run_snugchat(dir.path(), "--report", "");
  EXPECT_EQ(no_log.status, 2);
  EXPECT_THAT(no_log.err, HasSubstr("--report needs at least one transcript (LOG)"));
}

// A script without greetings: a visit opens with the patron's line, or ends at once.
TEST(ReportOption, VisitsWithoutAGreeting) {
  TempDir dir;
  write_file(dir / "snugchat.dat", "0\nNOMATCH\n1\nEh.\n\nHELLO \n1\nHi.\n");
  Traced traced;
  for (const std::vector<std::string>& typed :
       {std::vector<std::string>{}, std::vector<std::string>{"hello", "hm", "hm"}}) {
    const RunResult r = run_snugchat(dir.path(), "--trace", joined(typed) + "bye\n");
    add_trace(traced, r.err, typed);
  }
  const RunResult report = run_snugchat(dir.path(), "--report snugchat.log", "");
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_THAT(report.out, HasSubstr("Report on 2 visits (3 lines from patrons)"));
  EXPECT_EQ(unanswered_lines(report.out), traced.unanswered) << report.out;
  EXPECT_EQ(fired_rules(report.out), traced.fired) << report.out;
  EXPECT_THAT(report.out, Not(HasSubstr("differ"))) << report.out;
}

// The bundled script, with lines that reach its follow-ups and fallbacks.
TEST(ReportOption, TheBundledScriptAgreesWithItsTrace) {
  TempDir dir;
  write_file(dir / "snugchat.dat",
             read_file(std::filesystem::path(SNUGCHAT_SOURCE_DIR) / "snugchat.dat"));
  Traced traced;
  const std::vector<std::vector<std::string>> visits = {
      {"hello", "my name is Bob", "a pint of bitter please", "yes", "what's the weather like",
       "tell me a joke", "who's there", "qwerty uiop", "zzz", "I like cats"},
      {"evening", "no", "asdf", "how are you", "not bad", "what time is it", "qwerty uiop"},
      {"hi", "whisky", "yes", "no", "maybe", "the cat sat on the mat", "bye now"},
  };
  int seed = 11;
  for (const auto& typed : visits) {
    const RunResult r = run_snugchat(dir.path(), "--trace --seed " + std::to_string(seed++),
                                     joined(typed) + "bye\n");
    ASSERT_EQ(r.status, 0) << r.err;
    add_trace(traced, r.err, typed);
  }
  const RunResult report = run_snugchat(dir.path(), "--report snugchat.log", "");
  ASSERT_EQ(report.status, 0) << report.err;
  EXPECT_EQ(unanswered_lines(report.out), traced.unanswered) << report.out;
  EXPECT_EQ(fired_rules(report.out), traced.fired) << report.out;
  EXPECT_THAT(report.out, Not(HasSubstr("differ"))) << report.out;
}

}  // namespace
}  // namespace snug::testing
