// The author's tools of the built binary: --check, --dump and --trace, against what a real
// conversation with the same script does.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <sstream>
#include <thread>

#include "authoring/script_check.h"
#include "lifecycle/options.h"
#include "support/check_cases.h"
#include "support/test_support.h"

namespace snug::testing {
namespace {

using ::testing::HasSubstr;

// The lines Rufus says in a line-mode run, without the "RUFUS> " tags and the loading message.
std::vector<std::string> rufus_lines(const std::string& out) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("\r")) line.erase(0, 1);  // the loading message ends in one
    if (line.starts_with("RUFUS> ")) lines.push_back(line.substr(7));
  }
  return lines;
}

// The quoted texts of the dump's lines that begin with `indent` + "slot", from the line holding
// `heading` up to the next blank line.
std::vector<std::string> dumped_slots(const std::string& dump, const std::string& heading,
                                      const std::string& indent) {
  std::vector<std::string> texts;
  std::istringstream in(dump.substr(dump.find(heading)));
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line) && !line.empty()) {
    if (!line.starts_with(indent + "slot")) continue;
    const size_t open = line.find('"');
    if (open != std::string::npos) texts.push_back(line.substr(open + 1, line.size() - open - 2));
  }
  return texts;
}

// The output without the note that a machine without a word list adds.
std::string without_word_list_note(const std::string& out) {
  std::string kept;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.find("was skipped: no word list") == std::string::npos) kept += line + "\n";
  return kept;
}

TEST(CheckOption, CleanScriptExitsZeroWithTheSummaryOnly) {
  TempDir dir;
  write_file(dir / "snugchat.dat",
             "1\nHello there.\nNOMATCH\n1\nI see.\n\n\" HELLO \"\n*ALIAS* \" HI \"\n2\nHi.\n"
             "Hey.\n");
  const RunResult r = run_snugchat(dir.path(), "--check", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(without_word_list_note(r.out),
            "snugchat.dat: 1 greeting, 1 rule, 1 fallback, 1 alias, 2 answers; no warnings\n");
  EXPECT_EQ(r.err, "");
}

TEST(CheckOption, NotesAreToldApartFromWarningsAndLeaveTheExitStatusZero) {
  TempDir dir;
  write_file(dir / "snugchat.dat",
             "1\nHello there.\nNOMATCH\n1\nI see.\n\n\" HELLO \"\n1\nA pint, is it?\n");
  const RunResult r = run_snugchat(dir.path(), "--check", "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(without_word_list_note(r.out),
            "snugchat.dat:9: note: Rufus asks \"A pint, is it?\", but no rule's context follows it "
            "up: the answer goes to the rules without a context\n"
            "snugchat.dat: 1 greeting, 1 rule, 1 fallback, 0 aliases, 1 answer; no warnings, " +
                std::string(r.out.find("no word list") == std::string::npos ? "1 note" : "2 notes") +
                "\n");
}

TEST(CheckOption, WarningsAreReportedLikeACompilerAndExitOne) {
  TempDir dir;
  write_file(dir / "bar.dat",
             "1\nHello there.\nNOMATCH\n1\nI see.\n\nHello\n1\nHi.\n\nBYE NOW \n1\nBye");
  const RunResult r = run_snugchat(dir.path(), "--check bar.dat", "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(without_word_list_note(r.out),
            "bar.dat:7: warning: the trigger \"Hello\" holds small letters and never fires: the "
            "user's line is searched in capitals\n"
            "bar.dat:13: warning: the last line has no line feed, so its last character \"e\" is "
            "lost\n"
            "bar.dat: 1 greeting, 2 rules, 1 fallback, 0 aliases, 2 answers; 2 warnings\n");
}

// A file of faults is told as far as the warnings kept, in line order, then how many more there
// are; the summary and the exit status count them all.
TEST(CheckOption, PastTheWarningsKeptTheRestAreCountedNotShown) {
  TempDir dir;
  const int faults = int(authoring::findings_kept) + 3;
  std::string script = "1\nHello there.\nNOMATCH\n1\nI see.\n\n\" HELLO \"\n";
  for (int i = 0; i < faults; ++i) script += "*X\n";
  write_file(dir / "bar.dat", script);
  const RunResult r = run_snugchat(dir.path(), "--check bar.dat", "");
  EXPECT_EQ(r.status, 1);
  std::string expected;
  for (int line = 8; line < 8 + int(authoring::findings_kept); ++line)
    expected += "bar.dat:" + std::to_string(line) +
                ": warning: \"*X\" is ignored: the only attribute line is \"*ALIAS* \"\n";
  expected += "bar.dat: ... and 3 more warnings not shown\n"
              "bar.dat: 1 greeting, 0 rules, 1 fallback, 0 aliases, 0 answers; " +
              std::to_string(faults) + " warnings" +
              (r.out.find("no word list") == std::string::npos ? "" : ", 1 note") + "\n";
  EXPECT_EQ(without_word_list_note(r.out), expected);
}

TEST(CheckOption, AnUnreadableScriptExitsTwo) {
  TempDir dir;
  std::filesystem::create_directory(dir / "folder");
  for (const char* args : {"--check", "--check folder", "--dump", "--dump folder",
                           "--check /dev/zero", "--dump /dev/zero"}) {
    const RunResult r = run_snugchat(dir.path(), args, "");
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_THAT(r.err, HasSubstr("snugchat: cannot read ")) << args;
    EXPECT_EQ(r.out, "") << args;
  }
}

// A file of NUL bytes without a line feed, and a line far past what a line keeps: both tools
// finish, reading each line no further than the loader keeps it.
TEST(CheckOption, FilesWithoutLineEndsFinishWithTheLineCut) {
  TempDir dir;
  write_file(dir / "nul.dat", std::string(3'000'000, '\0'));
  write_file(dir / "long.dat", "1\n" + std::string(3'000'000, 'x') + "\n");
  const RunResult nul = run_snugchat(dir.path(), "--check nul.dat", "");
  EXPECT_THAT(nul.out, HasSubstr("nul.dat: 0 greetings"));
  const RunResult cut = run_snugchat(dir.path(), "--check long.dat", "");
  EXPECT_EQ(cut.status, 1);
  EXPECT_THAT(cut.out, HasSubstr("long.dat:2: warning: the line is longer than 1048576 characters"));
  const RunResult dump = run_snugchat(dir.path(), "--dump long.dat", "");
  EXPECT_EQ(dump.status, 0);
  EXPECT_THAT(dump.out, HasSubstr(std::string(1 << 20, 'x') + "\""));
  EXPECT_THAT(dump.out, ::testing::Not(HasSubstr(std::string((1 << 20) + 1, 'x'))));
}

// A script file is read again from its start for each pass of the check, a pipe only once (it is
// held): both are told the same, across the 64 KiB blocks the file is read in, and of fallback
// sections one after another, of which the walk keeps only the lines it tells of.
TEST(CheckOption, AFileAndAPipeAreToldTheSame) {
  // A long comment whose last letter, in UTF-8, stands across the end of the first block.
  std::string script = ";" + std::string(65533, 'c') + "\xC3\xA9\n1\nHello.\n";
  script += "NOMATCH\n1\nAt *TIMEOFDAT* then.\n";
  for (int k = 0; k < 50; ++k) script += "NOMATCH\n1\nGo on.\n";
  script += "NOMATCH\nsome\nNEVER SAID\n1\nNo.\n";
  for (int k = 0; k < 301; ++k) script += "\nW" + std::to_string(1000 + k) + "\n1\nYes.\n";
  script += "\x1A after the end";
  TempDir dir;
  write_file(dir / "bar.dat", script);
  const RunResult file = run_snugchat(dir.path(), "--check bar.dat", "");
  EXPECT_EQ(file.status, 1);
  EXPECT_THAT(file.out, HasSubstr("bar.dat:1: warning: the line is longer than 997 characters"));
  EXPECT_THAT(file.out, HasSubstr("bar.dat:1: warning: the file looks like UTF-8"));
  EXPECT_THAT(file.out, HasSubstr("bar.dat:6: warning: \"*TIMEOFDAT*\" is no marker"));
  EXPECT_THAT(file.out, HasSubstr("bar.dat:158: warning: count line \"some\" holds no number"));
  EXPECT_THAT(file.out, HasSubstr("warning: the script holds more than 300 rules"));
  EXPECT_THAT(file.out, HasSubstr("warning: a Ctrl-Z ends the script here: the 14 bytes"));

  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::thread writer([&] {
    for (size_t at = 0; at < script.size();) {
      const ssize_t n = ::write(ends[1], script.data() + at, script.size() - at);
      if (n <= 0) break;
      at += size_t(n);
    }
    ::close(ends[1]);
  });
  const std::string pipe_name = "/dev/fd/" + std::to_string(ends[0]);
  std::ostringstream out, err;
  const int status = authoring::run_check(pipe_name, ending_lines(), out, err);
  writer.join();
  ::close(ends[0]);
  EXPECT_EQ(status, 1);
  std::string from_pipe = out.str();
  for (size_t at; (at = from_pipe.find(pipe_name)) != std::string::npos;)
    from_pipe.replace(at, pipe_name.size(), "bar.dat");
  EXPECT_EQ(from_pipe, file.out);
}

TEST(CheckOption, TheBundledScriptIsClean) {
  const RunResult r = run_snugchat(SNUGCHAT_SOURCE_DIR, "--check snugchat.dat", "");
  EXPECT_EQ(r.status, 0) << r.out;
}

// The warning about a comment among a rule's answers says whether this script's shuffle put the
// empty slot first; a conversation shows whether the rule answers.
TEST(CheckOption, WhatItSaysOfACommentAmongAnswersIsWhatTheConversationDoes) {
  int never = 0, answers = 0;
  for (int count = 2; count <= 6; ++count) {
    TempDir dir;
    std::string script =
        "1\nHello there.\nNOMATCH\n1\nI see.\n\nHELLO\n" + std::to_string(count) + "\n; spare\n";
    for (int k = 1; k < count; ++k) script += "Hi.\n";
    write_file(dir / "snugchat.dat", script);
    const bool says_never =
        run_snugchat(dir.path(), "--check", "").out.find("so the rule never fires") !=
        std::string::npos;
    const std::vector<std::string> said =
        rufus_lines(run_snugchat(dir.path(), "--seed 1", "hello\nbye\n").out);
    ASSERT_GE(said.size(), 2u);
    EXPECT_EQ(said[1], says_never ? "I see." : "Hi.") << count;
    ++(says_never ? never : answers);
  }
  EXPECT_GT(never, 0);
  EXPECT_GT(answers, 0);
}

TEST(DumpOption, ListsAnswersAndFallbacksInTheOrderTheConversationUsesThem) {
  TempDir dir;
  write_file(dir / "snugchat.dat",
             "1\nHello there.\nNOMATCH\n4\nF1.\nF2.\n; F3 left out\nF4.\n"
             "\nHELLO\n5\nA1.\nA2.\nA3.\nA4.\nA5.\n");
  const RunResult dump = run_snugchat(dir.path(), "--dump", "");
  ASSERT_EQ(dump.status, 0);
  const std::vector<std::string> answers =
      dumped_slots(dump.out, "answers, in the order given", "    ");
  std::vector<std::string> fallbacks = dumped_slots(dump.out, "Fallback answers", "  ");
  std::erase(fallbacks, "");  // the empty slot the comment left is skipped
  ASSERT_EQ(answers.size(), 5u) << dump.out;
  ASSERT_EQ(fallbacks.size(), 3u) << dump.out;

  const std::vector<std::string> said =
      rufus_lines(run_snugchat(dir.path(), "--seed 7",
                               "hello\nhello\nhello\nhello\nhello\n"
                               "hello\nwhat\nwhat\n")
                      .out);
  // The greeting, the five answers, then the fallbacks (the sixth "hello" finds the rule used
  // up), then the closing line.
  ASSERT_EQ(said.size(), 1u + 5u + 3u + 1u) << dump.out;
  EXPECT_EQ(std::vector<std::string>(said.begin() + 1, said.begin() + 6), answers) << dump.out;
  EXPECT_EQ(std::vector<std::string>(said.begin() + 6, said.begin() + 9), fallbacks) << dump.out;
}

TEST(TraceOption, TellsOnStandardErrorWhatAnsweredEachLine) {
  TempDir dir;
  write_file(dir / "snugchat.dat",
             "1\nHello there.\nNOMATCH\n1\nI see.\n"
             "\nHELLO\n*ALIAS* HI\n1\nA whisky for you.\n"
             "\nWHISKY\n1\nCheers.\n");
  const RunResult r =
      run_snugchat(dir.path(), "--trace --seed 1", "hi there\nwhisky\nhm\nhm\nbye\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(rufus_lines(r.out).size(), 5u) << r.out;  // greeting, two answers, fallback, closing
  EXPECT_THAT(r.out, ::testing::Not(HasSubstr("trace")));
  std::vector<std::string> trace;
  std::istringstream err(r.err);
  for (std::string line; std::getline(err, line);) trace.push_back(line);
  ASSERT_EQ(trace.size(), 4u) << r.err;
  EXPECT_EQ(trace[0],
            "trace: rule at line 6 fired on an alias \"HI\" (line 8), answer from line 10; object "
            "\"whisky\"");
  EXPECT_THAT(trace[1], HasSubstr("trace: rule at line 11 fired on its phrase \"WHISKY\" (line "
                                  "12), answer from line 14; object "));
  EXPECT_THAT(trace[2], HasSubstr("trace: no rule fired: fallback slot 0 from line 5; object "));
  EXPECT_EQ(trace[3], "trace: no rule fired and no fallback answer is left: the bar closes");
}

TEST(TraceOption, WithoutItStandardErrorStaysQuiet) {
  TempDir dir;
  write_file(dir / "snugchat.dat", "1\nHello there.\nNOMATCH\n1\nI see.\n");
  const RunResult r = run_snugchat(dir.path(), "--seed 1", "hm\nbye\n");
  EXPECT_EQ(r.err, "");
}

// The manual page has an entry for the option: a ".TP" line, then its tag line, ".B", ".BI" or
// ".BR" with the option's name.
bool manual_lists_option(const std::string& manual, const std::string& name) {
  std::istringstream in(manual);
  std::string previous, line;
  std::string option = " ";
  for (char c : name) option += c == '-' ? std::string("\\-") : std::string(1, c);
  while (std::getline(in, line)) {
    if (previous == ".TP" && line.starts_with(".B")) {
      const size_t at = line.find(option);
      const size_t after = at + option.size();
      if (at != std::string::npos && (after == line.size() || line[after] == ' ')) return true;
    }
    previous = line;
  }
  return false;
}

// Every option --help lists is in the manual page and the README, so none is left undocumented.
TEST(Documentation, TheManualPageAndReadmeListEveryOptionOfTheHelp) {
  const std::string manual =
      read_file(std::filesystem::path(SNUGCHAT_SOURCE_DIR) / "docs/snugchat.1");
  const std::string readme = read_file(std::filesystem::path(SNUGCHAT_SOURCE_DIR) / "README.md");
  ASSERT_FALSE(manual.empty());
  std::istringstream help(lifecycle::usage_text);
  int options = 0;
  for (std::string line; std::getline(help, line);) {
    // An option line: "  -h, --help       show ...", "  --seed N         seed ...".
    if (!line.starts_with("  -")) continue;
    const std::string names = line.substr(2, line.find("  ", 2) - 2);
    for (size_t at = 0; at < names.size(); at = names.find(", ", at) + 2) {
      const std::string name = names.substr(at, names.find_first_of(" ,", at) - at);
      ++options;
      EXPECT_TRUE(manual_lists_option(manual, name)) << name;
      EXPECT_THAT(readme, HasSubstr("`" + name)) << name;
      if (names.find(", ", at) == std::string::npos) break;
    }
  }
  EXPECT_EQ(options, 11);
}

}  // namespace
}  // namespace snug::testing
