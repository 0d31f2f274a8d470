/*
 * Turns the ending signals into exceptions thrown from ordinary code. The handler only sets a flag
 * and writes a byte to a pipe; wait_readable() polls that pipe beside the input, and
 * honour_signals() turns a flag into ProgramExit. Flags, saved actions and pipe ends are
 * file-level because a signal handler receives no object.
 */
#include "platform/plain_platform.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

#include <iterator>
#include <stdexcept>

#include "common/program_exit.h"

#include "common/write_fully.h"
#include "platform/system_clock.h"
#include "platform/tick_counter.h"

namespace snug::platform {

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
volatile sig_atomic_t pending[std::size(ending_signals)];
struct sigaction previous[std::size(ending_signals)];
bool caught[std::size(ending_signals)];
// The self-pipe: a signal that comes just before a read begins to wait still wakes it.
int wake_read_fd = -1, wake_write_fd = -1;

extern "C" void record_ending_signal(int signal_number) {
  // write() may change errno, which the interrupted code may be about to examine.
  const int saved_errno = errno;
  for (size_t i = 0; i < std::size(ending_signals); ++i)
    if (ending_signals[i] == signal_number) pending[i] = 1;
  if (wake_write_fd >= 0) {
    const char byte = 0;
    const ssize_t ignored = write(wake_write_fd, &byte, 1);  // a full pipe already wakes the poll
    (void)ignored;
  }
  errno = saved_errno;
}

}  // namespace

void PlainPlatform::catch_ending_signals() {
  if (catching_) return;
  catching_ = true;
  int fds[2];
  // Non-blocking at both ends: the handler cannot stall on a full pipe, and the draining loop
  // stops once the pipe is empty. If pipe2 fails, signals are still recorded, but wait_readable()
  // returns at once.
  if (pipe2(fds, O_NONBLOCK | O_CLOEXEC) == 0) {
    wake_read_fd = fds[0];
    wake_write_fd = fds[1];
  }
  for (size_t i = 0; i < std::size(ending_signals); ++i) {
    pending[i] = 0;
    struct sigaction action {};
    action.sa_handler = record_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns EINTR at once
    // Only queries, so an ignored signal is never caught even for a moment.
    sigaction(ending_signals[i], nullptr, &previous[i]);
    caught[i] = previous[i].sa_handler != SIG_IGN;
    if (caught[i]) sigaction(ending_signals[i], &action, nullptr);
  }
}

PlainPlatform::~PlainPlatform() {
  if (!catching_) return;
  // Handlers go before the pipe closes, or a late signal could write to a closed descriptor.
  for (size_t i = 0; i < std::size(ending_signals); ++i)
    if (caught[i]) sigaction(ending_signals[i], &previous[i], nullptr);
  if (wake_read_fd >= 0) {
    close(wake_read_fd);
    close(wake_write_fd);
    wake_read_fd = wake_write_fd = -1;
  }
}

void PlainPlatform::wait_readable(int fd) {
  if (wake_read_fd < 0) return;
  for (;;) {
    honour_signals();
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_read_fd, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;  // let the read tell what is wrong
    // The handler sets its flag before writing, so after draining, the next pass is sure to find
    // it.
    if (fds[1].revents & POLLIN) {
      char buffer[64];
      while (read(wake_read_fd, buffer, sizeof buffer) > 0) {
      }
      continue;
    }
    if (fds[0].revents) return;  // input, its end, or an error the read will report
  }
}

void PlainPlatform::honour_signals() {
  for (size_t i = 0; i < std::size(ending_signals); ++i)
    if (pending[i]) {
      // Cleared before throwing, so one signal ends the run once: SIGINT (2) gives 130. Other
      // pending flags stay set for a later call.
      pending[i] = 0;
      throw ProgramExit{128 + ending_signals[i]};
    }
}

int PlainPlatform::read_key() { throw std::logic_error("line mode reads no keys"); }

LocalTime PlainPlatform::now() { return system_local_time(); }

uint32_t PlainPlatform::ticks() { return ticks_since_midnight(system_local_time().time); }

void PlainPlatform::notice(const std::string& utf8_text) {
  write_fully(STDERR_FILENO, utf8_text + "\n");
}

}  // namespace snug::platform
