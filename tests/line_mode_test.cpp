// The built binary in line mode: lines in, Rufus's lines out, the transcript on disk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/system_clock.h"
#include "support/headless_run.h"
#include "support/test_support.h"

namespace snug::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Runs the built program as a child process in a temporary folder, feeds it piped lines and checks
// standard output, standard error, exit status and the transcript it leaves. A chat test first
// writes a script into the folder, then starts the program, and reads snugchat.log only once the
// run has returned. Output and transcript are checked apart because they differ: the screen text
// is laid out for reading, while the transcript keeps CRLF line ends and some script marks. One
// test also drives the full-screen program in-process and compares the two transcripts.
const char* const small_script =
    "1\nGood *timeofday*. What can I get you?\n"
    "NOMATCH\n2\nI see.\nGo on.\n"
    "\nHELLO\n*ALIAS* HI \n1\nHello to you too.*LF*Take a seat.*DELAY*\n"
    "\nLIKE\n1\n*next* is a fine drink, *USER*.\n"
    "\n\"SAY \"\n1\n[*next*]\n";

// Drops the header, whose date and time change from run to run, so that transcripts can be
// compared. The opening row of stars is followed directly by the DATE line, so only the closing
// row, with an empty line after it, matches. Text without a header comes back whole.
std::string after_header(const std::string& transcript) {
  const std::string end = "**********************************\r\n\r\n";
  const size_t at = transcript.find(end, 10);
  return at == std::string::npos ? transcript : transcript.substr(at + end.size());
}

TEST(LineMode, PrintsRufusLinesAndKeepsTheTranscript) {
  TempDir dir;
  write_file(dir / "snugchat.dat", small_script);
  const RunResult r = run_snugchat(dir.path(), "--seed 1", "hello\nI like cold beer\nbye\n");
  EXPECT_EQ(r.status, 0);
  // The greeting's "*timeofday*" depends on the hour of the run, so the expected word is taken
  // from the output itself. In the answers, "*next*" is the word after LIKE ("cold"), "*USER*" is
  // "my friend" as no name was given, and "*DELAY*" prints nothing.
  EXPECT_EQ(r.out,
            "Reading conversation data. Please wait....\n\n"
            "RUFUS> Good " +
                std::string(r.out.find("morning") != std::string::npos     ? "morning"
                            : r.out.find("afternoon") != std::string::npos ? "afternoon"
                                                                           : "evening") +
                ". What can I get you?\n"
                "RUFUS> Hello to you too.\n       Take a seat.\n"
                "RUFUS> cold is a fine drink, my friend.\n"
                "RUFUS> Nice chatting with you\n");
  const std::string t = read_file(dir / "snugchat.log");
  EXPECT_THAT(t, StartsWith("**********************************\r\nDATE: "));
  // The transcript keeps "*DELAY*" as written and turns "*LF*" into CR LF CR, without the
  // seven-space indent of the output. A patron's line is recorded with one space after it.
  EXPECT_THAT(after_header(t),
              HasSubstr("Human> hello \r\n\r\nRUFUS> Hello to you too.\r\n\rTake a seat.*DELAY*\r\n"
                        "\r\nHuman> I like cold beer \r\n\r\n"));
}

TEST(LineMode, TranscriptMatchesTheFullScreenProgramByteForByte) {
  const std::vector<std::string> lines = {"hello", "", "I like it", "say *next*", "what now?",
                                          "  odd  spacing ", "Bye now", "bye"};
  HeadlessRun screen_run;
  screen_run.platform.clock = platform::system_local_time();  // the same part of the day
  screen_run.set_script(small_script);
  std::string piped;
  // Both programs get the same lines: Enter is a carriage return at the keyboard, a newline in the
  // pipe.
  for (const auto& line : lines) {
    screen_run.platform.type(line + "\r");
    piped += line + "\n";
  }
  screen_run.run();
  TempDir dir;
  write_file(dir / "snugchat.dat", small_script);
  run_snugchat(dir.path(), "--seed 1", piped);
  const std::string from_screen = after_header(screen_run.transcript());
  // Three of the lines hold no keyword of the script, which has only two fallbacks, so the third
  // closes the bar. Checking this first makes sure the comparison below covers the closing too.
  EXPECT_THAT(from_screen, HasSubstr("Right time to close the bar"));
  EXPECT_EQ(after_header(read_file(dir / "snugchat.log")), from_screen);
}

TEST(LineMode, InputIsCleanedAsTheLineEditorWould) {
  TempDir dir;
  // No greeting, and five fallbacks for four input lines: the bar can't close early, so the run
  // lasts until the input ends.
  write_file(dir / "snugchat.dat", "0\nNOMATCH\n5\na\nb\nc\nd\ne\n");
  const std::string long_line(1200, 'x');
  run_snugchat(dir.path(), "--seed 1",
               "caf\xc3\xa9 \xe2\x82\xac\r\n"    // UTF-8: é has a code, the euro sign none
               "tab\there\x01\n"                 // control characters dropped
               "\n" +                            // empty: the editor's single space
                   long_line + "\n");            // cut to 999 characters; then end of input
  const std::string t = after_header(read_file(dir / "snugchat.log"));
  // Of the two spaces, one was typed before the euro sign and one is added by the transcript. The
  // euro sign itself and the carriage return leave nothing.
  EXPECT_THAT(t, HasSubstr("Human> caf\x82  \r\n"));
  EXPECT_THAT(t, HasSubstr("Human> tabhere \r\n"));
  // Three spaces: the one after "Human>", the single space that stands for an empty line, and the
  // added one.
  EXPECT_THAT(t, HasSubstr("Human>   \r\n"));
  // The tag before and the space and line end after pin the length: 998 or 1000 characters would
  // not match.
  EXPECT_THAT(t, HasSubstr("Human> " + std::string(999, 'x') + " \r\n"));
  // End of input ends the run as BYE does.
  EXPECT_THAT(t, ::testing::EndsWith("RUFUS> Nice chatting with you\r\n\r\n\r\n\r\n"));
}

TEST(LineMode, ScriptBytesReachTheOutputAsGlyphsNeverAsControls) {
  TempDir dir;
  write_file(dir / "snugchat.dat", "1\nbell\x07 esc\x1b[31m box\xdb tab\t\n");
  const RunResult r = run_snugchat(dir.path(), "--seed 1", "");
  // The ESC byte comes out as an arrow, so "[31m" is plain text and a script can't recolour the
  // terminal.
  EXPECT_THAT(r.out, HasSubstr("RUFUS> bell\xe2\x80\xa2 esc\xe2\x86\x90[31m box\xe2\x96\x88 tab\xe2\x97\x8b\n"));
  for (size_t i = 0; i < r.out.size(); ++i) {
    // Unsigned, because where plain char is signed the UTF-8 bytes from 0x80 up would be negative
    // and fail the check.
    const unsigned char c = r.out[i];
    EXPECT_TRUE(c >= 0x20 || c == '\n') << "control byte " << int(c) << " at " << i;
  }
}

TEST(LineMode, EveryLineThatStartsWithRufusTagStartsAnAnswer) {
  TempDir dir;
  // Line breaks from "*LF*", empty ones among them, and a line that would read like a new answer.
  write_file(dir / "snugchat.dat",
             "1\nOne.*LF*RUFUS> two.*LF**LF*three.*LF*\nNOMATCH\n1\nFour.*lf*five.\n");
  const RunResult r = run_snugchat(dir.path(), "--seed 1", "what?\n");
  // The indent keeps the script's own "RUFUS> two." away from the start of a line, so a reader of
  // the output can split it into answers by the tag. An empty line gets no indent, a break at the
  // end of an answer adds no line, and "*lf*" works in small letters too.
  EXPECT_EQ(r.out,
            "Reading conversation data. Please wait....\n\n"
            "RUFUS> One.\n"
            "       RUFUS> two.\n"
            "\n"
            "       three.\n"
            "RUFUS> Four.\n"
            "       five.\n"
            "RUFUS> Nice chatting with you\n");
}

TEST(LineMode, MissingScriptPrintsBothMessagesAndLeavesNoTranscript) {
  TempDir dir;
  const RunResult r = run_snugchat(dir.path(), "", "hello\n");
  // A missing script is told on standard output and still exits with 0, unlike a usage error,
  // which exits with 2.
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Reading conversation data. Please wait....\n\nError: Unable to open data file\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "snugchat.log"));
}

TEST(LineMode, UnwritableTranscriptIsToldOnceAndTheConversationGoesOn) {
  TempDir dir;
  write_file(dir / "snugchat.dat", "1\nHello.\n");
  std::filesystem::create_directory(dir / "snugchat.log");  // a folder where the file should be
  const RunResult r = run_snugchat(dir.path(), "--seed 1", "bye\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_THAT(r.out, HasSubstr("RUFUS> Hello.\nRUFUS> Nice chatting with you\n"));
  EXPECT_THAT(r.err, HasSubstr("no transcript will be kept"));
  // First and last place are the same, so the prefix occurs no more than once; a warning repeated
  // for each record would fail here.
  EXPECT_EQ(r.err.find("snugchat:"), r.err.rfind("snugchat:"));
}

TEST(CommandLine, HelpVersionAndUsageErrors) {
  TempDir dir;
  const RunResult help = run_snugchat(dir.path(), "--help", "");
  EXPECT_EQ(help.status, 0);
  // The comma matters: a bare "-h" would also be found inside "--help".
  for (const char* option : {"-h,", "--plain", "--seed", "--delay", "--trace", "--check", "--dump", "--version"})
    EXPECT_THAT(help.out, HasSubstr(option));
  const RunResult version = run_snugchat(dir.path(), "--version", "");
  EXPECT_EQ(version.status, 0);
  EXPECT_THAT(version.out, StartsWith("snugchat "));
  for (const char* bad : {"--bogus", "--seed", "--seed x", "--delay -1", "a.dat b.dat",
                          "--check a.dat b.dat", "a.dat --dump b.dat", "--report",
                          "--report --script", "--report --script a.dat --script b.dat x.log",
                          "--script a.dat b.dat"}) {
    const RunResult r = run_snugchat(dir.path(), bad, "");
    EXPECT_EQ(r.status, 2) << bad;
    EXPECT_THAT(r.err, StartsWith("snugchat: ")) << bad;
    // Not even the "Reading conversation data" line may appear, so arguments must be refused
    // before a chat starts.
    EXPECT_TRUE(r.out.empty()) << bad;
  }
}

TEST(CommandLine, TwoScriptsNamedIsAUsageErrorThatNamesBoth) {
  TempDir dir;
  const RunResult r = run_snugchat(dir.path(), "a.dat b.dat", "");
  EXPECT_THAT(r.err, HasSubstr("more than one script named: 'a.dat' and 'b.dat'"));
}

TEST(CommandLine, ANamedScriptIsUsedForChatCheckDumpAndTrace) {
  TempDir dir;
  std::filesystem::create_directory(dir / "scripts");
  write_file(dir / "scripts" / "bar.dat", "1\nFrom the named script.\nNOMATCH\n1\nNoted.\n");
  // A default script lies in the current folder as well, so ignoring the named one would show up
  // as the wrong greeting.
  write_file(dir / "snugchat.dat", "1\nFrom the default script.\n");
  const std::string named = (dir / "scripts" / "bar.dat").string();

  const RunResult chat = run_snugchat(dir.path(), "--seed 1 '" + named + "'", "hello\nbye\n");
  EXPECT_EQ(chat.status, 0);
  EXPECT_THAT(chat.out, HasSubstr("RUFUS> From the named script.\nRUFUS> Noted.\n"));
  // The transcript stays in the current folder, not beside the script.
  EXPECT_THAT(read_file(dir / "snugchat.log"), HasSubstr("RUFUS> From the named script."));
  EXPECT_FALSE(std::filesystem::exists(dir / "scripts" / "snugchat.log"));

  // Before or after the option alike.
  for (const std::string& args : {"--check '" + named + "'", "'" + named + "' --check"}) {
    const RunResult check = run_snugchat(dir.path(), args, "");
    EXPECT_THAT(check.out, HasSubstr("bar.dat")) << args;
  }
  const RunResult dump = run_snugchat(dir.path(), "--dump '" + named + "'", "");
  EXPECT_THAT(dump.out, HasSubstr("From the named script."));
  EXPECT_THAT(dump.out, ::testing::Not(HasSubstr("default")));
  const RunResult trace = run_snugchat(dir.path(), "--seed 1 --trace '" + named + "'", "hi\n");
  EXPECT_THAT(trace.out, HasSubstr("RUFUS> Noted.\n"));
  // The trace goes to standard error, which leaves the conversation on standard output unmixed.
  // The named script has no rules, so "hi" gets the fallback.
  EXPECT_THAT(trace.err, HasSubstr("fallback"));

  const RunResult missing = run_snugchat(dir.path(), "nowhere.dat", "");
  EXPECT_EQ(missing.status, 0);
  EXPECT_THAT(missing.out, HasSubstr("Error: Unable to open data file\n"));
}

TEST(LineMode, SeedMakesTheGreetingReproducible) {
  TempDir dir;
  std::string script = "20\n";
  for (int i = 0; i < 20; ++i) script += "greeting " + std::to_string(i) + "\n";
  write_file(dir / "snugchat.dat", script);
  const std::string a = run_snugchat(dir.path(), "--seed 42", "").out;
  const std::string b = run_snugchat(dir.path(), "--seed 42", "").out;
  EXPECT_EQ(a, b);
  // Another seed may land on the same one of the 20 greetings, so a single difference among the
  // five is enough.
  bool differs = false;
  for (const char* seed : {"1", "2", "3", "4", "5"})
    differs |= run_snugchat(dir.path(), std::string("--seed ") + seed, "").out != a;
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace snug::testing
