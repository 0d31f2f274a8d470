#include "authoring/script_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "script/script_reader.h"

namespace snug::authoring {

std::optional<std::string> read_script_bytes(const std::string& path, std::string& error) {
  // The same refusals as the conversation's: a folder or a device is no script file.
  const int fd = script::ScriptReader::open_file(path, error);
  if (fd < 0) return std::nullopt;
  return read_script_bytes(fd, error);
}

std::optional<std::string> read_script_bytes(int fd, std::string& error) {
  std::string bytes;
  // A file's size is known: one allocation, not a string that doubles (and briefly holds twice).
  struct stat file {};
  if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && file.st_size > 0)
    bytes.reserve(size_t(file.st_size));
  size_t line_kept = 0;   // characters of the current line the loader keeps
  size_t line_bytes = 0;  // bytes of the current line held
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      error = std::strerror(errno);
      ::close(fd);
      return std::nullopt;
    }
    for (ssize_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (c == '\n') {
        line_kept = line_bytes = 0;
      } else if (c != '\r' && c != '\0') {
        if (line_kept > script::script_line_cap) continue;
        ++line_kept;
      } else if (line_bytes > 2 * script::script_line_cap) {
        continue;  // the loader drops these anyway: past a point they are not held either
      }
      ++line_bytes;
      bytes += c;
    }
  }
  ::close(fd);
  return bytes;
}

}  // namespace snug::authoring
