// Helpers shared by the tests: a temporary folder, file contents, running the built binary.
#pragma once

#include <filesystem>
#include <string>

namespace snug::testing {

// A fresh folder under the system's temporary directory, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& bytes);

struct RunResult {
  int status = -1;
  std::string out, err;
};

// Runs the built snugchat in `folder` with the arguments (a shell-quoted string) and `input` on
// its standard input; standard output and error are captured.
RunResult run_snugchat(const std::filesystem::path& folder, const std::string& arguments,
                       const std::string& input);

}  // namespace snug::testing
