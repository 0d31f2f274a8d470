// Peak memory and time of the built snugchat on inputs made to exhaust it: a 200 MB script, a
// 300 MB script of NUL bytes, 200 MB of fallback sections, input lines of 100 and 300 MB, and a
// fallback list of 32,767 lines after a rule. Each case runs in a process of its own, its input streamed from a file, so the
// figures are the child's alone (getrusage's maximum resident set size, and wall time).
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "full_script.h"

namespace {

namespace fs = std::filesystem;

struct Measure {
  long peak_kb = -1;
  double seconds = 0;
  int status = -1;
};

// Runs snugchat in `folder` with the arguments, standard input from `input`, output discarded.
Measure run_snugchat(const fs::path& folder, const std::vector<std::string>& arguments,
                     const fs::path& input) {
  std::vector<const char*> argv{SNUGCHAT_BINARY};
  for (const std::string& a : arguments) argv.push_back(a.c_str());
  argv.push_back(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid < 0) return {};
  if (pid == 0) {
    const int in = open(input.c_str(), O_RDONLY);
    const int null = open("/dev/null", O_WRONLY);
    if (in < 0 || null < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(null, 1);
    dup2(null, 2);
    execv(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  Measure m;
  if (wait4(pid, &status, 0, &usage) != pid) return m;
  m.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  m.peak_kb = usage.ru_maxrss;
  m.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return m;
}

void write_repeated(std::ofstream& out, const std::string& piece, size_t total) {
  for (size_t written = 0; written < total; written += piece.size()) out << piece;
}

void report(const char* what, const Measure& m) {
  std::printf("  %-44s peak RSS %7.2f MB  %6.3f s  status %d\n", what, double(m.peak_kb) / 1024,
              m.seconds, m.status);
}

}  // namespace

int main() {
  // A folder of its own: two runs of the benchmarks at once must not share their inputs.
  std::string name = (fs::temp_directory_path() / "snugchat-bench-hostile-XXXXXX").string();
  if (!mkdtemp(name.data())) return 1;
  const fs::path folder = name;
  const fs::path bye = folder / "bye.txt", chat = folder / "chat.txt";
  std::ofstream(bye) << "bye\n";
  std::ofstream(chat) << "hello\nI like whisky\nbye\n";

  {
    // The full-capacity script (997-character lines) behind 200 MB of comment lines, which the
    // loader reads through and skips.
    std::ofstream out(folder / "big.dat", std::ios::binary);
    write_repeated(out, ";" + std::string(998, 'c') + "\n", 200u << 20);
    out << snug::bench::full_capacity_script(997);
  }
  std::printf("script of %.0f MB (200 MB of comments, then the full script):\n",
              double(fs::file_size(folder / "big.dat")) / (1 << 20));
  report("snugchat big.dat --plain, a short chat", run_snugchat(folder, {"big.dat", "--plain"}, chat));
  report("snugchat --dump big.dat", run_snugchat(folder, {"--dump", "big.dat"}, bye));
  report("snugchat --check big.dat", run_snugchat(folder, {"--check", "big.dat"}, bye));
  fs::remove(folder / "big.dat");

  {
    std::ofstream out(folder / "nul.dat", std::ios::binary);
    write_repeated(out, std::string(1 << 20, '\0'), 300u << 20);
  }
  std::printf("script of 300 MB of NUL bytes:\n");
  report("snugchat nul.dat --plain", run_snugchat(folder, {"nul.dat", "--plain"}, bye));
  report("snugchat --check nul.dat", run_snugchat(folder, {"--check", "nul.dat"}, bye));
  report("snugchat --dump nul.dat", run_snugchat(folder, {"--dump", "nul.dat"}, bye));
  fs::remove(folder / "nul.dat");

  {
    // Fallback sections one after another, each filling the slots of the one before: the loader
    // keeps one line, while the check reads them all.
    std::ofstream out(folder / "sections.dat", std::ios::binary);
    out << "1\nEvening.\n";
    write_repeated(out, "NOMATCH\n1\nI see, go on then.\n", 200u << 20);
  }
  std::printf("script of 200 MB of fallback sections:\n");
  report("snugchat sections.dat --plain", run_snugchat(folder, {"sections.dat", "--plain"}, bye));
  report("snugchat --check sections.dat", run_snugchat(folder, {"--check", "sections.dat"}, bye));
  fs::remove(folder / "sections.dat");

  {
    // A script of faults: a line "*X" is told as ignored, one warning for every line.
    std::ofstream out(folder / "faults.dat", std::ios::binary);
    out << "1\nHello there.\nNOMATCH\n1\nI see.\n\n\" HELLO \"\n";
    write_repeated(out, "*X\n", 22'000'000);
  }
  std::printf("script of 22 MB of ignored attribute lines (7.3 million warnings):\n");
  report("snugchat --check faults.dat", run_snugchat(folder, {"--check", "faults.dat"}, bye));
  fs::remove(folder / "faults.dat");

  std::ofstream(folder / "small.dat") << "1\nEvening.\nNOMATCH\n2\nI see.\nGo on.\n";
  for (size_t megabytes : {100u, 300u}) {
    {
      std::ofstream out(folder / "line.txt", std::ios::binary);
      write_repeated(out, std::string(1 << 20, 'x'), megabytes << 20);
      out << "\nbye\n";
    }
    std::printf("an input line of %zu MB:\n", megabytes);
    report("snugchat small.dat --plain", run_snugchat(folder, {"small.dat", "--plain"}, folder / "line.txt"));
  }
  fs::remove(folder / "line.txt");

  {
    std::ofstream out(folder / "fallbacks.dat");
    out << "0\n\nHELLO\n1\nHello to you.\nNOMATCH\n32767\n";
    for (int i = 0; i < 32767; ++i) out << "Fallback line number " << i << ".\n";
  }
  std::printf("one rule, then NOMATCH with 32,767 fallback lines:\n");
  report("snugchat fallbacks.dat --plain (load, bye)",
         run_snugchat(folder, {"fallbacks.dat", "--plain"}, bye));

  fs::remove_all(folder);
  return 0;
}
