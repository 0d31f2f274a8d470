// Speed of the author's tools: `--report` on a transcript of 100,000 lines made by real
// conversations with the bundled script, and `--check` on the bundled and the full-capacity
// scripts; in-process (the work itself) and as the whole snugchat process.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "authoring/script_check.h"
#include "authoring/transcript_report.h"
#include "console/line_chat_console.h"
#include "full_script.h"
#include "lifecycle/run_program.h"
#include "platform/plain_platform.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The report and the check are both given these same two lines.
const std::vector<snug::Text> endings = {snug::lifecycle::goodbye_line,
                                         snug::lifecycle::close_bar_line};

// Lines patrons type: some reach rules and their follow-ups, some reach no rule.
const std::vector<std::string> pool = {"hello",
                                       "my name is Sam",
                                       "a pint of bitter please",
                                       "yes",
                                       "no",
                                       "what's the weather like",
                                       "tell me a joke",
                                       "who's there",
                                       "I like cats",
                                       "how are you",
                                       "not bad",
                                       "what time is it",
                                       "whisky",
                                       "the usual",
                                       "I'm tired",
                                       "work was awful",
                                       "qwerty",
                                       "hmm",
                                       "the cat sat on the mat",
                                       "do you like football",
                                       "is it raining",
                                       "what do you recommend",
                                       "crisps",
                                       "I'm off home",
                                       "zzz",
                                       "tell me about yourself",
                                       "my gran is ill",
                                       "ok",
                                       "thanks",
                                       "what's on tap"};

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// string, not an error.
std::string read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Counts newline characters, so a last line without one is left out: "a\nb" counts as 1.
size_t count_lines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Real conversations, one run of the program each, appended to `log` until it holds `lines`.
void make_transcript(const fs::path& script, const fs::path& log, size_t lines) {
  // A fixed start value makes every run of the benchmark type the same lines in the same order.
  uint32_t r = 2026;
  std::FILE* out = std::fopen("/dev/null", "w");
  // The log is read again before each visit, so the loop stops only between visits and the log may
  // end somewhat above `lines`. The exists test covers the first pass, when no log has been
  // written.
  for (uint32_t visit = 0; !fs::exists(log) || count_lines(read(log)) < lines; ++visit) {
    std::string typed;
    for (int k = 0; k < 20; ++k) {
      // The product wraps at 32 bits, as unsigned arithmetic does. The low bits of such a
      // generator repeat after short periods, so the pick uses the upper 16. From 2026 the first
      // step gives 2338904795, whose upper half is 35688; modulo the 30 lines that is 18, "the cat
      // sat on the mat".
      r = r * 1103515245u + 12345u;
      typed += pool[(r >> 16) % pool.size()] + "\n";
    }
    // The stream reads straight from `typed`, which must stay alive and unchanged until fclose.
    // Input ends after the 20 lines.
    std::FILE* in = fmemopen(typed.data(), typed.size(), "r");
    snug::platform::PlainPlatform platform;
    snug::console::LineChatConsole io(platform, in, out);
    snug::lifecycle::Options options;
    options.script = script.string();
    options.transcript = log.string();
    // Seeds run 0, 1, 2 and so on: visits differ from each other, yet each can be repeated.
    options.seed = visit;
    options.delay = 0;
    snug::lifecycle::run_program(io, options);
    std::fclose(in);
  }
  std::fclose(out);
}

// Keeps the smallest time, since other load on the machine can only add to a run: 12, 10 and 11 ms
// give 10. The start value lies above any real measurement, so the first run replaces it.
template <typename Work>
double best_ms(int times, Work work) {
  double best = 1e300;
  for (int i = 0; i < times; ++i) {
    const auto start = Clock::now();
    work();
    best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  return best;
}

// The time includes starting the shell as well as the program. Output is thrown away so that
// printing to a terminal is not measured.
double process_ms(const std::string& command) {
  return best_ms(3, [&] {
    if (std::system((command + " >/dev/null 2>&1").c_str()) == -1) std::perror("system");
  });
}

}  // namespace

int main() {
  const fs::path dir = fs::temp_directory_path() / "snugchat-bench-report";
  // A log left by an interrupted run would count towards the 100,000 lines, so the folder must be
  // emptied before make_transcript.
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path bundled = fs::path(SNUGCHAT_SOURCE_DIR) / "snugchat.dat";
  const fs::path log = dir / "snugchat.log";
  make_transcript(bundled, log, 100000);
  const std::string bytes = read(log);
  size_t visits = 0, patron_lines = 0;
  for (size_t at = 0; (at = bytes.find("DATA: Rufus & Human", at)) != std::string::npos; ++at)
    ++visits;
  // The leading newline restricts the count to prompts at the start of a line.
  for (size_t at = 0; (at = bytes.find("\nHuman> ", at)) != std::string::npos; ++at) ++patron_lines;
  std::printf("transcript: %zu lines, %zu visits, %zu lines from patrons (bundled script)\n",
              count_lines(bytes), visits, patron_lines);

  // Declared outside the timed work so that the last run's report is still there for counting the
  // differing visits.
  std::string shown;
  const double report = best_ms(5, [&] {
    std::ostringstream out, err;
    snug::authoring::run_report(bundled.string(), {log.string()}, endings, out, err);
    shown = out.str();
  });
  size_t differing = 0;
  for (size_t at = 0; (at = shown.find("differ from the replay", at)) != std::string::npos; ++at)
    ++differing;
  std::printf("visits whose replay differs from the transcript: %zu (0: the replay is exact)\n",
              differing);
  // Milliseconds times 1000 are microseconds: 500 ms over 25,000 lines would print 20.0 us.
  std::printf("--report, in-process: %.0f ms (best of 5), %.1f us a patron's line\n", report,
              1000 * report / double(patron_lines));
  // Single quotes keep a path with spaces as one shell argument.
  std::printf("snugchat --report, whole process: %.0f ms (best of 3)\n",
              process_ms(std::string("'") + SNUGCHAT_BINARY + "' --report --script '" +
                         bundled.string() + "' '" + log.string() + "'"));

  // Read once, outside the timings. The check gets a pointer into `words`, or null when there is
  // no list, so `words` has to outlive the loop.
  const auto words = snug::authoring::WordList::read(snug::authoring::default_word_list);
  const fs::path full = dir / "full-200.dat";
  // The unnamed stream closes at the end of this statement, so the script is fully written before
  // the loop reads it.
  std::ofstream(full, std::ios::binary) << snug::bench::full_capacity_script(200);
  for (const fs::path& script : {bundled, full}) {
    const std::string text = read(script);
    const double check = best_ms(5, [&] {
      snug::authoring::check_script(text, {endings, script.string(), words ? &*words : nullptr});
    });
    std::printf("--check %s, in-process: %.0f ms (best of 5)%s\n", script.filename().c_str(), check,
                words ? "" : " without a word list");
    std::printf(
        "snugchat --check %s, whole process: %.0f ms (best of 3)\n", script.filename().c_str(),
        process_ms(std::string("'") + SNUGCHAT_BINARY + "' --check '" + script.string() + "'"));
  }
  fs::remove_all(dir);
  return 0;
}
