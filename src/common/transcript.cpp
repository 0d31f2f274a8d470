#include "common/transcript.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace snug {

namespace {

struct Transcript {
  int fd = -1;
  std::string path;
  bool regular = false;        // a regular file: a cut record can be taken back
  bool cut_open = false;       // a cut record stands at the end of the file, not yet closed
  std::string pending_header;  // the header, when it could not be written yet
  int lost = 0;                // records that never reached the file
  std::string reason;          // why the first of them was lost
};

Transcript log;
WriteCall write_call = ::write;

std::string why(int error_number) {
  switch (error_number) {
    case EPIPE:
      return "the program reading it has gone";
    case EAGAIN:
      return "the program reading it is not keeping up";
    default:
      return std::strerror(error_number);
  }
}

// An exclusive lock on the open file for as long as it lives; none for -1 or where the file system
// has no locks (the writes are appends either way).
class FileLock {
 public:
  explicit FileLock(int fd) : fd_(fd) {
    if (fd_ < 0) return;
    int result;
    while ((result = ::flock(fd_, LOCK_EX)) != 0 && errno == EINTR) {
    }
    if (result != 0) fd_ = -1;
  }
  ~FileLock() {
    if (fd_ >= 0) ::flock(fd_, LOCK_UN);
  }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

// Removes the `written` bytes a failed record left at the end of the file, when they are still the
// end of it: a regular file that no other run has appended to since.
bool take_back(size_t written) {
  if (!log.regular) return false;
  const off_t end = ::lseek(log.fd, 0, SEEK_CUR);
  struct stat file {};
  if (end < off_t(written) || ::fstat(log.fd, &file) != 0 || file.st_size != end) return false;
  return ::ftruncate(log.fd, end - off_t(written)) == 0;
}

// One write of the whole bytes, finishing short writes. Returns the number of bytes written; on a
// failure errno says why.
size_t write_as_far_as_possible(const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = write_call(log.fd, bytes.data() + done, bytes.size() - done);
    if (count > 0)
      done += size_t(count);
    else if (count < 0 && errno == EINTR)
      continue;
    else {
      if (count == 0) errno = ENOSPC;  // a device that takes nothing and says nothing
      break;
    }
  }
  return done;
}

// Writes one record (with the header, when it is still to be written, in front of it). Returns
// whether it reached the file whole.
bool write_record_bytes(const std::string& record) {
  std::string bytes;
  if (log.cut_open) bytes += cut_record_mark;
  bytes += log.pending_header;
  const size_t header_end = bytes.size();
  bytes += record;

  // On a regular file the write and any taking back happen under a lock that other runs take for
  // their writes too, so what is taken back is never the start of another run's record.
  FileLock lock(log.regular ? log.fd : -1);
  const size_t written = write_as_far_as_possible(bytes);
  if (written == bytes.size()) {
    log.cut_open = false;
    log.pending_header.clear();
    return true;
  }
  const int error_number = errno;
  if (log.reason.empty()) log.reason = why(error_number);
  if (written == 0 || take_back(written)) return false;
  // Something of it stands in the file for good and is closed before the next record. A header
  // that went out whole in front of the cut record is written.
  if (written >= header_end) log.pending_header.clear();
  log.cut_open = true;
  return false;
}

void write_record(const std::string& text) {
  if (log.fd < 0) return;
  if (!write_record_bytes(dos_text(text))) ++log.lost;
}

}  // namespace

void set_transcript_write_call(WriteCall call) { write_call = call ? call : ::write; }

bool open_transcript(const std::string& path, std::string& error) {
  close_transcript();
  log = Transcript{};
  // Non-blocking: opening a FIFO for writing would otherwise wait for a reader to come, and a
  // reader that stops reading would hold the conversation up. Interrupted opens are retried.
  int fd;
  do fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                 0644);
  while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    error = "cannot open " + path + ": " +
            (errno == ENXIO ? std::string("no program is reading it") : std::strerror(errno));
    return false;
  }
  struct stat file {};
  log.regular = ::fstat(fd, &file) == 0 && S_ISREG(file.st_mode);
  log.fd = fd;
  log.path = path;
  return true;
}

void close_transcript() {
  if (log.fd < 0) return;
  if (!log.pending_header.empty()) ++log.lost;  // the header never found room
  log.pending_header.clear();
  ::close(log.fd);
  log.fd = -1;
}

bool transcript_open() { return log.fd >= 0; }

std::optional<std::string> take_transcript_loss_report() {
  if (log.lost == 0) return std::nullopt;
  const std::string report = "snugchat: " + std::to_string(log.lost) +
                             (log.lost == 1 ? " record" : " records") +
                             " could not be written to the transcript " + log.path + ": " +
                             log.reason;
  log.lost = 0;
  log.reason.clear();
  return report;
}

std::string dos_text(const std::string& text) {
  std::string out;
  out.reserve(text.size() + 16);
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void write_transcript_header(const CalendarDate& date, const ClockTime& time) {
  if (log.fd < 0) return;
  char header[256];
  std::snprintf(header, sizeof header,
                "**********************************\nDATE: %02d/%02d/%04d\nTIME: %02d:%02d\n"
                "DATA: Rufus & Human\n**********************************\n\n",
                date.day, date.month, date.year, time.hour, time.minute);
  const std::string bytes = dos_text(header);
  // A header that finds no room now goes in front of the next record that does: the run's records
  // never stand under an earlier run's header.
  if (write_record_bytes(bytes)) return;
  if (log.cut_open)
    ++log.lost;  // cut short for good
  else
    log.pending_header = bytes;
}

void write_user_record(const Text& line) { write_record("Human> " + line + "\n\n"); }

void write_bot_record(const Text& bot_name, const Text& line) {
  write_record(bot_name + "> " + line + "\n\n");
}

}  // namespace snug
