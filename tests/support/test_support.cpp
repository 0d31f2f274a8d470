/*
 * Gives tests a throwaway folder, whole-file reads and writes in binary, and a run of the built
 * binary with its streams redirected to files. A run writes its input file first, waits for the
 * shell command, then reads the captures back before their folder goes. The last part cuts a
 * transcript down to its records.
 */
#include "support/test_support.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace snug::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "snugchat-test-XXXXXX").string();
  // mkdtemp replaces the X's in place, so the path is taken from `pattern` only afterwards.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code, a failed removal does not throw out of the destructor, which would
  // terminate the tests.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void write_file(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

RunResult run_snugchat(const std::filesystem::path& folder, const std::string& arguments,
                       const std::string& input) {
  // Separate from `folder`, so the captures don't mix with the run's own files.
  TempDir io;
  write_file(io / "in", input);
  const std::string command = "cd '" + folder.string() + "' && '" SNUGCHAT_BINARY "' " + arguments +
                              " <'" + (io / "in").string() + "' >'" + (io / "out").string() +
                              "' 2>'" + (io / "err").string() + "'";
  const int raw = std::system(command.c_str());
  RunResult result;
  // A signal's end becomes 128 plus its number: SIGTERM (15) gives 143.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  result.out = read_file(io / "out");
  result.err = read_file(io / "err");
  return result;
}

}  // namespace snug::testing

#include "support/headless_run.h"

namespace snug::testing {

std::string HeadlessRun::records() const {
  std::string t = transcript();
  std::string out;
  for (char c : t)
    if (c != '\r') out += c;
  const std::string end_of_header = "**********************************\n\n";
  // Carriage returns are already gone, so plain newlines match; without a match the whole text is
  // returned.
  const size_t at = out.find(end_of_header, 10);
  return at == std::string::npos ? out : out.substr(at + end_of_header.size());
}

}  // namespace snug::testing
