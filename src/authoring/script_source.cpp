#include "authoring/script_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "authoring/script_bytes.h"

namespace snug::authoring {

namespace {

// Puts the file's offset back at its start, for a pass of its own.
int rewound(int fd) {
  ::lseek(fd, 0, SEEK_SET);
  return fd;
}

}  // namespace

std::optional<ScriptSource> ScriptSource::open(const std::string& path, std::string& error) {
  const int fd = script::ScriptReader::open_file(path, error);
  if (fd < 0) return std::nullopt;
  struct stat file {};
  ScriptSource source;
  if (::fstat(fd, &file) == 0 && S_ISREG(file.st_mode) && ::lseek(fd, 0, SEEK_CUR) >= 0) {
    source.fd_ = fd;
    return source;
  }
  // A pipe or a FIFO can be read only once: what the passes need of it is held.
  std::optional<std::string> bytes = read_script_bytes(fd, error);
  if (!bytes) return std::nullopt;
  source.bytes_ = std::move(bytes);
  return source;
}

ScriptSource::ScriptSource(ScriptSource&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), bytes_(std::move(other.bytes_)) {}

ScriptSource::~ScriptSource() {
  if (fd_ >= 0) ::close(fd_);
}

script::ScriptReader ScriptSource::reader() const {
  if (bytes_) return script::ScriptReader(*bytes_);
  // A descriptor of its own shares the offset, which each pass starts by rewinding.
  const int fd = ::dup(fd_);
  if (fd < 0) return script::ScriptReader(std::string());
  return script::ScriptReader::over_descriptor(rewound(fd));
}

void ScriptSource::read_bytes(const std::function<void(std::string_view block)>& take) const {
  if (bytes_) {
    take(*bytes_);
    return;
  }
  rewound(fd_);
  static constexpr size_t block_size = 65536;
  std::string block(block_size, '\0');
  for (;;) {
    const ssize_t got = ::read(fd_, block.data(), block_size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;  // the end, or a read error: the pass ends there, as the loader's does
    take(std::string_view(block.data(), size_t(got)));
  }
}

}  // namespace snug::authoring
