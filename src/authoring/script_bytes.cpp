#include "authoring/script_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace snug::authoring {

std::optional<std::string> read_script_bytes(const std::string& path, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    error = std::strerror(errno);
    return std::nullopt;
  }
  std::string bytes;
  char buffer[65536];
  size_t got = 0;
  // A folder opens but fails at the first read (EISDIR), which this loop reports.
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
  const bool failed = std::ferror(file);
  const int read_errno = errno;
  std::fclose(file);
  if (failed) {
    error = std::strerror(read_errno);
    return std::nullopt;
  }
  return bytes;
}

}  // namespace snug::authoring
