/*
 * Turns a descriptor or a given string into numbered script lines. next_line takes bytes from the
 * current block and calls read_block for more only once the block is used up, so a line may be
 * pieced together from several blocks. A string is simply a first block with no descriptor behind
 * it. The descriptor belongs to one reader at a time and is closed at the end of the file, at a
 * Ctrl-Z or by the destructor, with fd_ set to -1 when reading ends early enough for the reader to
 * live on.
 */
#include "script/script_reader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace snug::script {

namespace {
constexpr char ctrl_z = 26;
constexpr size_t block_size = 65536;
}  // namespace

ScriptReader::ScriptReader(std::string bytes) : block_(std::move(bytes)) {}

ScriptReader::ScriptReader(int fd, BetweenReads between_reads)
    : fd_(fd), between_reads_(std::move(between_reads)) {}

ScriptReader::ScriptReader(ScriptReader&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      block_(std::move(other.block_)),
      position_(other.position_),
      ended_(other.ended_),
      line_number_(other.line_number_),
      between_reads_(std::move(other.between_reads_)) {}

ScriptReader& ScriptReader::operator=(ScriptReader&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    block_ = std::move(other.block_);
    position_ = other.position_;
    ended_ = other.ended_;
    line_number_ = other.line_number_;
    between_reads_ = std::move(other.between_reads_);
  }
  return *this;
}

ScriptReader::~ScriptReader() {
  if (fd_ >= 0) ::close(fd_);
}

int ScriptReader::open_file(const std::string& path, std::string& error,
                            const BetweenReads& between_reads) {
  int fd;
  // Opening a FIFO waits for a writer: a signal meanwhile is acted on, then the wait goes on.
  while ((fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)) < 0 && errno == EINTR)
    if (between_reads) between_reads(-1);
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  struct stat file {};
  if (::fstat(fd, &file) != 0 || S_ISDIR(file.st_mode) || S_ISCHR(file.st_mode) ||
      S_ISBLK(file.st_mode)) {
    error = S_ISDIR(file.st_mode) ? "it is a folder, not a script file"
                                  : "it is a device, not a script file";
    ::close(fd);
    return -1;
  }
  return fd;
}

std::optional<ScriptReader> ScriptReader::open(const std::string& path, std::string& error,
                                               BetweenReads between_reads) {
  const int fd = open_file(path, error, between_reads);
  if (fd < 0) return std::nullopt;
  return ScriptReader(fd, std::move(between_reads));
}

bool ScriptReader::read_block() {
  // Also answers for a file already read to its end, so asking again after the last block is
  // harmless.
  if (fd_ < 0) return false;
  block_.resize(block_size);
  position_ = 0;
  for (;;) {
    if (between_reads_) between_reads_(fd_);
    const ssize_t count = ::read(fd_, block_.data(), block_size);
    if (count > 0) {
      block_.resize(size_t(count));
      return true;
    }
    if (count < 0 && errno == EINTR) {
      if (between_reads_) between_reads_(-1);
      continue;
    }
    // The end of the file, or a read that fails (an I/O error): loading ends there.
    block_.clear();
    ::close(fd_);
    fd_ = -1;
    return false;
  }
}

ScriptLine ScriptReader::next_line() {
  ScriptLine line;
  bool complete = false;
  while (!complete) {
    if (position_ >= block_.size() && (ended_ || !read_block())) break;
    const char* start = block_.data() + position_;
    const size_t left = block_.size() - position_;
    const void* line_feed = std::memchr(start, '\n', left);
    // The length includes the line feed: for "AB\nC" it is 3, and C waits for the next call.
    size_t length = line_feed ? size_t(static_cast<const char*>(line_feed) - start) + 1 : left;
    // Searched only within this line, so a Ctrl-Z further on does not end the script early. In
    // "D", Ctrl-Z, "ignored\n" the length shrinks from 10 to 1, and D comes back without a line
    // feed.
    const void* end_of_file = std::memchr(start, ctrl_z, length);
    if (end_of_file) {
      length = size_t(static_cast<const char*>(end_of_file) - start);
      line_feed = nullptr;
    }
    for (size_t i = 0; i < length; ++i) {
      const char c = start[i];
      if (c == '\r' || c == '\0') continue;
      // The line feed passes even when the line is full, so a cut line still ends in one and
      // next_text_line removes that, not a kept character.
      if (c != '\n' && line.text.size() >= script_line_cap) {
        ++line.dropped;
        continue;
      }
      line.text += c;
    }
    // Moves past dropped characters too, so the next line starts in the right place.
    position_ += length;
    if (end_of_file) {
      // Nothing after a Ctrl-Z is read: the file ends here.
      ended_ = true;
      block_.clear();
      position_ = 0;
      if (fd_ >= 0) ::close(fd_), fd_ = -1;
    }
    complete = line_feed != nullptr;
  }
  // A blank line still holds its line feed, so empty text means the end, even if carriage returns
  // or NULs were left.
  if (line.text.empty()) throw EndOfScript{};
  line.number = ++line_number_;
  return line;
}

// The text has at least one character to remove, as next_line throws rather than return an empty
// one.
ScriptLine ScriptReader::next_text_line() {
  ScriptLine line = next_line();
  // The last character goes unseen: normally the line feed, but on a last line without one, the
  // last visible character.
  line.text.pop_back();
  return line;
}

}  // namespace snug::script
