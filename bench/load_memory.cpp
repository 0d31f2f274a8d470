// Peak memory of loading a full-capacity script: the resident set of a process that does nothing
// but load it, and of the real snugchat binary holding a whole (one-line) conversation from it.
// Each is measured in a process of its own, by getrusage's maximum resident set size.
//   snugbench_memory              runs every measurement and prints the figures
//   snugbench_memory --load FILE  (used by the above) loads FILE and prints its own peak
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/state.h"
#include "full_script.h"
#include "script/loader.h"

namespace {

long peak_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

int load_only(const char* path) {
  const long before = peak_kb();
  snug::state().rules.resize(snug::rule_capacity);
  auto reader = snug::script::ScriptReader::open(path);
  if (!reader) return 1;
  snug::script::load_greetings(*reader);
  snug::script::load_rules(*reader);
  std::printf("%ld %ld %d\n", before, peak_kb(), int(snug::state().rule_count));
  return 0;
}

// Runs a program with the given standard input, its standard output captured; returns the child's
// peak resident set in kilobytes, or -1.
long run_child(const std::string& folder, const char* const argv[], const std::string& input,
               std::string& output) {
  int in_pipe[2], out_pipe[2];
  if (pipe(in_pipe) != 0 || pipe(out_pipe) != 0) return -1;
  const pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    dup2(in_pipe[0], 0);
    dup2(out_pipe[1], 1);
    close(in_pipe[1]);
    close(out_pipe[0]);
    if (chdir(folder.c_str()) != 0) _exit(126);
    execv(argv[0], const_cast<char* const*>(argv));
    _exit(127);
  }
  close(in_pipe[0]);
  close(out_pipe[1]);
  if (write(in_pipe[1], input.data(), input.size()) != ssize_t(input.size())) return -1;
  close(in_pipe[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = read(out_pipe[0], buffer, sizeof buffer)) > 0) output.append(buffer, size_t(n));
  close(out_pipe[0]);
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return -1;
  return usage.ru_maxrss;
}

std::string self_path() {
  return std::filesystem::read_symlink("/proc/self/exe").string();
}

// Writes the benchmark scripts in a process of its own: a child's peak resident set starts from
// its parent's at the fork, so the measuring parent never holds a script itself.
bool write_scripts(const std::filesystem::path& folder, const size_t (&lengths)[2]) {
  const pid_t pid = fork();
  if (pid < 0) return false;
  if (pid == 0) {
    for (size_t length : lengths)
      std::ofstream(folder / ("full-" + std::to_string(length) + ".dat"), std::ios::binary)
          << snug::bench::full_capacity_script(length);
    _exit(0);
  }
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], "--load") == 0) return load_only(argv[2]);

  const auto folder = std::filesystem::temp_directory_path() / "snugchat-bench-memory";
  std::filesystem::create_directories(folder);
  const size_t lengths[2] = {200, 997};
  if (!write_scripts(folder, lengths)) return 1;
  const std::string self = self_path();
  int failures = 0;
  std::printf("this measuring process: peak RSS %.2f MB (each child starts from it)\n",
              double(peak_kb()) / 1024);
  for (size_t line_length : lengths) {
    const auto source = folder / ("full-" + std::to_string(line_length) + ".dat");
    const auto path = folder / "snugchat.dat";
    std::filesystem::copy_file(source, path, std::filesystem::copy_options::overwrite_existing);

    std::string output;
    const char* const load_argv[] = {self.c_str(), "--load", path.c_str(), nullptr};
    const long child_peak = run_child(folder.string(), load_argv, "", output);
    long before = 0, after = 0;
    int rules = 0;
    if (child_peak < 0 || std::sscanf(output.c_str(), "%ld %ld %d", &before, &after, &rules) != 3 ||
        rules != 300) {
      std::printf("loading failed\n");
      ++failures;
      continue;
    }
    output.clear();
    const char* const chat_argv[] = {SNUGCHAT_BINARY, "--plain", "--delay", "0", "--seed", "1",
                                     nullptr};
    const long chat_peak = run_child(folder.string(), chat_argv, "hello\nbye\n", output);
    std::printf("script of %ju bytes, every line Rufus says %zu characters long:\n",
                uintmax_t(std::filesystem::file_size(path)), line_length);
    std::printf("  loading process: peak RSS %.2f MB (%.2f MB before loading, +%.2f MB)\n",
                double(after) / 1024, double(before) / 1024, double(after - before) / 1024);
    if (chat_peak < 0) {
      std::printf("  snugchat --plain: did not run\n");
      ++failures;
    } else {
      std::printf("  snugchat --plain, whole run: peak RSS %.2f MB\n", double(chat_peak) / 1024);
    }
  }
  std::filesystem::remove_all(folder);
  return failures == 0 ? 0 : 1;
}
