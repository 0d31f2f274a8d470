#include "common/transcript.h"

#include "common/write_fully.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace snug {

namespace {

int log_fd = -1;

void write_record(const std::string& text) {
  if (log_fd < 0) return;
  // A full disk goes unreported; the conversation carries on.
  write_fully(log_fd, dos_text(text));
}

}  // namespace

bool open_transcript(const std::string& path, std::string& error) {
  close_transcript();
  do {
    log_fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  } while (log_fd < 0 && errno == EINTR);
  if (log_fd < 0) {
    error = "cannot open " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

void close_transcript() {
  if (log_fd >= 0) ::close(log_fd);
  log_fd = -1;
}

bool transcript_open() { return log_fd >= 0; }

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
  char header[256];
  std::snprintf(header, sizeof header,
                "**********************************\nDATE: %02d/%02d/%04d\nTIME: %02d:%02d\n"
                "DATA: Rufus & Human\n**********************************\n\n",
                date.day, date.month, date.year, time.hour, time.minute);
  write_record(header);
}

void write_user_record(const Text& line) { write_record("Human> " + line + "\n\n"); }

void write_bot_record(const Text& bot_name, const Text& line) {
  write_record(bot_name + "> " + line + "\n\n");
}

}  // namespace snug
