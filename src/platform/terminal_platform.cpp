#include "platform/terminal_platform.h"

#include "common/write_fully.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <string.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "common/program_exit.h"
#include "platform/cp437_text.h"
#include "platform/system_clock.h"
#include "platform/tick_counter.h"

namespace snug::platform {

// ---------------------------------------------------------------------------------------------
// Signals. The handler only records the signal and wakes the poll through a pipe; everything
// else happens in the program's own flow, at the next read_key, wait_ms or write.
// ---------------------------------------------------------------------------------------------
namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int handled_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGTSTP, SIGCONT, SIGWINCH};
constexpr int handled_count = int(std::size(handled_signals));

volatile sig_atomic_t signal_pending[NSIG];
volatile sig_atomic_t any_signal_pending = 0;  // one flag to look at between waits
int wake_read_fd = -1, wake_write_fd = -1;  // the self-pipe; -1 while no terminal is open
struct sigaction previous_actions[handled_count];

extern "C" void record_signal(int signal_number) {
  const int saved_errno = errno;
  if (signal_number > 0 && signal_number < NSIG) signal_pending[signal_number] = 1;
  any_signal_pending = 1;
  if (wake_write_fd >= 0) {
    const char byte = 0;
    const ssize_t ignored = write(wake_write_fd, &byte, 1);  // a full pipe already wakes the poll
    (void)ignored;
  }
  errno = saved_errno;
}

bool take_pending(int signal_number) {
  if (!signal_pending[signal_number]) return false;
  signal_pending[signal_number] = 0;
  return true;
}

void install_handler(int signal_number, struct sigaction* previous) {
  struct sigaction action {};
  action.sa_handler = record_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a blocked poll, read or write returns EINTR at once
  sigaction(signal_number, &action, previous);
}

void drain_wake_pipe() {
  char buffer[64];
  while (read(wake_read_fd, buffer, sizeof buffer) > 0) {
  }
}

std::string system_error(const char* what, int error_number) {
  return std::string(what) + ": " + strerror(error_number);
}

int tcsetattr_retrying(int fd, int when, const termios& settings) {
  int result;
  do result = tcsetattr(fd, when, &settings);
  while (result != 0 && errno == EINTR);
  return result;
}

// What the terminal is sent for the cursor at a place, for the moves made outside the presenter.
std::string cursor_to(int column, int row) {
  return "\x1b[" + std::to_string(row) + ";" + std::to_string(column) + "H";
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Opening and restoring
// ---------------------------------------------------------------------------------------------

bool terminal_shows_colour(const char* term, const char* no_color) {
  if (no_color != nullptr && no_color[0] != '\0') return false;
  if (term == nullptr || term[0] == '\0') return false;
  const std::string type = term;
  if (type == "dumb") return false;
  // The VT100 family and its relatives name terminals without colour; "vt100-color" and the like
  // say otherwise in their names.
  for (const char* plain : {"vt52", "vt100", "vt102", "vt220", "vt320", "vt420", "ansi-mono"})
    if (type == plain) return false;
  return true;
}

std::unique_ptr<TerminalPlatform> open_terminal_platform(std::string& error) {
  if (!isatty(STDIN_FILENO)) {
    error = "standard input is not a terminal";
    return nullptr;
  }
  if (!isatty(STDOUT_FILENO)) {
    error = "standard output is not a terminal";
    return nullptr;
  }
  return open_terminal_platform_on(STDIN_FILENO, STDOUT_FILENO,
                                   terminal_shows_colour(getenv("TERM"), getenv("NO_COLOR")),
                                   error);
}

std::unique_ptr<TerminalPlatform> open_terminal_platform_on(int input_fd, int output_fd,
                                                            bool colour, std::string& error) {
  if (wake_read_fd >= 0) {
    error = "a terminal is already open";
    return nullptr;
  }
  termios original{};
  if (tcgetattr(input_fd, &original) != 0) {
    error = system_error("reading the terminal settings", errno);
    return nullptr;
  }
  std::unique_ptr<TerminalPlatform> platform(new TerminalPlatform(
      input_fd, output_fd, colour ? Shading::colour : Shading::monochrome, original));
  if (!platform->start(error)) return nullptr;  // the destructor undoes what was done
  return platform;
}

TerminalPlatform::TerminalPlatform(int input_fd, int output_fd, Shading shading,
                                   const termios& original)
    : in_fd_(input_fd),
      out_fd_(output_fd),
      original_(original),
      presenter_(shading, screen_rows),
      origin_(std::chrono::steady_clock::now()) {}

TerminalPlatform::~TerminalPlatform() { restore(); }

bool TerminalPlatform::start(std::string& error) {
  // Started with "&": taking the terminal now would garble the shell's screen. Wait, stopped,
  // until the user brings the program to the foreground.
  if (!wait_for_foreground()) {
    error = "the program runs in the background and cannot take the terminal";
    return false;
  }
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_NONBLOCK | O_CLOEXEC) != 0) {
    error = system_error("creating the signal pipe", errno);
    return false;
  }
  wake_read_fd = pipe_fds[0];
  wake_write_fd = pipe_fds[1];
  install_signal_handlers();
  if (!enter_modes(error)) return false;
  measure();
  if (too_small_) draw();
  return true;
}

bool TerminalPlatform::wait_for_foreground() {
  // The shells' own convention: a background job that needs the terminal stops itself with
  // SIGTTIN and goes on once it is continued in the foreground. If SIGTTIN is ignored or the
  // process group is orphaned, the signal does not stop us; give up rather than spin.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const pid_t foreground = tcgetpgrp(in_fd_);
    // Not our controlling terminal (a pseudo-terminal handed to us, say): no job control applies.
    if (foreground < 0) return true;
    if (foreground == getpgrp()) return true;
    kill(0, SIGTTIN);
  }
  return false;
}

void TerminalPlatform::install_signal_handlers() {
  for (int sig : handled_signals) signal_pending[sig] = 0;
  for (int i = 0; i < handled_count; ++i) install_handler(handled_signals[i], &previous_actions[i]);
  handlers_installed_ = true;
}

void TerminalPlatform::remove_signal_handlers() {
  if (!handlers_installed_) return;
  for (int i = 0; i < handled_count; ++i)
    sigaction(handled_signals[i], &previous_actions[i], nullptr);
  handlers_installed_ = false;
  close(wake_read_fd);
  close(wake_write_fd);
  wake_read_fd = wake_write_fd = -1;
}

bool TerminalPlatform::enter_modes(std::string& error) {
  termios raw = original_;
  // Keys one by one without echo; Ctrl-V and Ctrl-O reach us as keys rather than the line
  // discipline; Ctrl-S and Ctrl-Q do not freeze the output; Enter arrives as the CR it sends.
  // ISIG stays on, so Ctrl-C, Ctrl-\ and Ctrl-Z remain signals.
  raw.c_lflag &= ~tcflag_t(ICANON | ECHO | IEXTEN);
  raw.c_iflag &= ~tcflag_t(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  if (tcsetattr_retrying(in_fd_, TCSADRAIN, raw) != 0) {
    error = system_error("setting the terminal to raw mode", errno);
    return false;
  }
  modes_entered_ = true;
  // Autowrap off: writing the last column of a row must never scroll the screen.
  if (!write_quietly(out_fd_, "\x1b[?7l")) {
    error = system_error("writing to the terminal", errno);
    return false;
  }
  return true;
}

void TerminalPlatform::leave_modes(bool cursor_below_scene, int when) {
  if (!modes_entered_) return;
  modes_entered_ = false;
  if (!gone_) {
    std::string out;
    // After a signal the shell's next output belongs under the scene, not inside Rufus's box.
    // In column 1 a line feed alone starts the next line, whatever the output settings.
    if (cursor_below_scene) out += cursor_to(1, presenter_.rows()) + "\n";
    out += "\x1b[0m\x1b[?25h\x1b[?7h";
    write_quietly(out_fd_, out);
  }
  tcsetattr_retrying(in_fd_, when, original_);
}

void TerminalPlatform::restore() { finish(false); }

std::string TerminalPlatform::plain_text_of_screen() const {
  std::vector<std::string> rows;
  for (int row = 1; row <= screen_rows; ++row) {
    std::string text;
    for (int column = 1; column <= std::min(screen_columns, terminal_columns_); ++column)
      text += char(cells_[cell_offset(column, row)]);
    text.erase(text.find_last_not_of(' ') + 1);
    rows.push_back(text);
  }
  while (!rows.empty() && rows.back().empty()) rows.pop_back();
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  for (const std::string& row : rows) out += cp437_to_utf8(row) + "\r\n";
  return out;
}

void TerminalPlatform::finish(bool cursor_below_scene) {
  if (finished_) return;
  finished_ = true;
  if (modes_entered_ && !gone_ && !too_small_)
    write_quietly(out_fd_, presenter_.update(cells_, cursor_column_, cursor_row_));
  // Too small for the scene, the screen shows only the notice. An ending's plain text (a start-up
  // failure's messages) is written in its place, so it is read before the run ends.
  if (modes_entered_ && !gone_ && too_small_ && !cursor_below_scene)
    write_quietly(out_fd_, plain_text_of_screen());
  // Keys typed ahead are dropped rather than handed to the shell as a command line.
  leave_modes(cursor_below_scene, TCSAFLUSH);
  remove_signal_handlers();
  for (const std::string& text : notices_)
    write_quietly(STDERR_FILENO, text.empty() || text.back() != '\n' ? text + "\n" : text);
  notices_.clear();
}

[[noreturn]] void TerminalPlatform::end_run(int status) {
  finish(true);
  throw ProgramExit{status};
}

[[noreturn]] void TerminalPlatform::terminal_gone(const char* what, int error_number) {
  gone_ = true;
  // A hang-up is the usual way out here and needs no message; anything else says what failed.
  if (error_number != 0 && error_number != EIO) notice(system_error(what, error_number));
  end_run(128 + SIGHUP);
}

// ---------------------------------------------------------------------------------------------
// Signals, job control and the terminal's size
// ---------------------------------------------------------------------------------------------

void TerminalPlatform::honour_signals() {
  if (any_signal_pending) take_signals();
}

void TerminalPlatform::wait_readable(int fd) {
  for (;;) {
    take_signals();
    // The signal pipe wakes the wait, however close before it the signal came.
    pollfd fds[2] = {{fd, POLLIN, 0}, {wake_read_fd, POLLIN, 0}};
    if (poll(fds, 2, -1) < 0 && errno != EINTR) return;  // let the read tell what is wrong
    if (fds[1].revents & POLLIN) continue;
    if (fds[0].revents) return;  // input, its end, or an error the read will report
  }
}

void TerminalPlatform::take_signals() {
  any_signal_pending = 0;
  drain_wake_pipe();
  for (int sig : ending_signals)
    if (take_pending(sig)) end_run(128 + sig);
  if (take_pending(SIGTSTP)) suspend();
  if (take_pending(SIGCONT)) resume();
  if (take_pending(SIGWINCH)) {
    measure();
    presenter_.forget();
    draw();
  }
}

void TerminalPlatform::suspend() {
  leave_modes(true, TCSADRAIN);
  // Stop as Ctrl-Z would have stopped us without a handler: the default action, then ours again.
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  struct sigaction ours {};
  sigaction(SIGTSTP, &default_action, &ours);
  raise(SIGTSTP);  // stopped here until SIGCONT
  sigaction(SIGTSTP, &ours, nullptr);
  resume();
}

void TerminalPlatform::resume() {
  // Continued with "bg": the terminal belongs to the shell again until "fg".
  if (!wait_for_foreground()) {
    notice("the program was continued in the background and cannot take the terminal");
    gone_ = true;
    end_run(1);
  }
  signal_pending[SIGCONT] = 0;  // the continuing that ended that wait is taken care of here
  // The shell puts its own settings back while a job is stopped.
  std::string error;
  if (!enter_modes(error)) {
    notice(error);
    terminal_gone("", 0);
  }
  // Whatever ran meanwhile wrote over the screen.
  measure();
  presenter_.forget();
  draw();
}

void TerminalPlatform::measure() {
  winsize size{};
  if (ioctl(out_fd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
    terminal_columns_ = size.ws_col;
    terminal_rows_ = size.ws_row;
  } else {
    // A terminal that does not report its size (a serial line, say) is taken to be a PC screen.
    terminal_columns_ = screen_columns;
    terminal_rows_ = screen_rows;
  }
  too_small_ = terminal_columns_ < screen_columns || terminal_rows_ < screen_rows - 1;
  const int rows = std::min(terminal_rows_, screen_rows);
  if (!too_small_ && rows != presenter_.rows()) presenter_.set_rows(rows);
}

void TerminalPlatform::draw() {
  if (!too_small_) return write_all(presenter_.update(cells_, cursor_column_, cursor_row_));
  // The scene does not fit: say so, word-wrapped to the width there is, until it does.
  const std::string message = "Please make the terminal at least 80 columns by 24 rows";
  std::string out = "\x1b[0m\x1b[H\x1b[2J";
  int row = 1;
  std::string line;
  size_t start = 0;
  while (start < message.size()) {
    size_t end = message.find(' ', start);
    if (end == std::string::npos) end = message.size();
    const std::string word = message.substr(start, end - start);
    if (!line.empty() && int(line.size() + 1 + word.size()) > terminal_columns_) {
      out += cursor_to(1, row++) + line;
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word.substr(0, size_t(terminal_columns_));
    start = end + 1;
  }
  out += cursor_to(1, row) + line;
  write_all(out);
}

// ---------------------------------------------------------------------------------------------
// Screen, keys and time
// ---------------------------------------------------------------------------------------------

uint16_t TerminalPlatform::crt_port() const {
  return presenter_.shading() == Shading::monochrome ? crt_port_monochrome : crt_port_colour;
}

void TerminalPlatform::present(int cursor_column, int cursor_row) {
  cursor_column_ = cursor_column;
  cursor_row_ = cursor_row;
  if (too_small_ || gone_) return;
  write_all(presenter_.update(cells_, cursor_column, cursor_row));
}

int TerminalPlatform::read_key() {
  while (true) {
    take_signals();
    if (decoder_.has_key()) return decoder_.take_key();
    wait_for_input(decoder_.timeout(elapsed_ms()));
    decoder_.advance(elapsed_ms());
  }
}

void TerminalPlatform::wait_ms(unsigned duration_ms) {
  using namespace std::chrono;
  auto now = steady_clock::now();
  // Each wait ends a fixed time after the end of the one before, so the time spent writing to the
  // terminal between waits does not add up over a typed line. After a longer gap (the user was
  // typing, the program was stopped) the pacing starts afresh instead of rushing to catch up.
  if (!waits_paced_ || now - wait_deadline_ > milliseconds(100)) wait_deadline_ = now;
  waits_paced_ = true;
  wait_deadline_ += milliseconds(duration_ms);
  while (true) {
    take_signals();
    now = steady_clock::now();
    if (now >= wait_deadline_) return;
    const auto left = duration_cast<milliseconds>(wait_deadline_ - now + microseconds(999));
    wait_for_input(int(std::max<int64_t>(1, left.count())));
  }
}

void TerminalPlatform::wait_for_input(int timeout_ms) {
  pollfd fds[2] = {{wake_read_fd, POLLIN, 0}, {in_fd_, POLLIN, 0}};
  const int ready = poll(fds, 2, timeout_ms);
  if (ready < 0) {
    if (errno == EINTR) return;  // a signal: the caller takes it
    terminal_gone("waiting for the terminal", errno);
  }
  // Keys typed while Rufus types are read into the decoder's queue and wait there for read_key.
  if (fds[1].revents & POLLIN)
    read_input();
  else if (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL))
    terminal_gone("waiting for the terminal", EIO);
}

void TerminalPlatform::read_input() {
  std::array<unsigned char, 256> buffer;
  const ssize_t count = read(in_fd_, buffer.data(), buffer.size());
  if (count > 0) {
    const int64_t now = elapsed_ms();
    for (ssize_t i = 0; i < count; ++i) decoder_.feed(buffer[size_t(i)], now);
  } else if (count == 0) {
    terminal_gone("reading the terminal", 0);
  } else if (errno != EINTR && errno != EAGAIN) {
    terminal_gone("reading the terminal", errno);
  }
}

int64_t TerminalPlatform::elapsed_ms() const {
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now() - origin_).count();
}

void TerminalPlatform::beep() { write_all("\a"); }

LocalTime TerminalPlatform::now() { return system_local_time(); }

uint32_t TerminalPlatform::ticks() { return ticks_since_midnight(system_local_time().time); }

void TerminalPlatform::notice(const std::string& utf8_text) { notices_.push_back(utf8_text); }

// ---------------------------------------------------------------------------------------------
// Writing
// ---------------------------------------------------------------------------------------------

void TerminalPlatform::write_all(const std::string& bytes) {
  if (gone_) return;
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = write(out_fd_, bytes.data() + done, bytes.size() - done);
    if (count > 0) {
      done += size_t(count);
    } else if (count < 0 && errno == EINTR) {
      // A terminal that stopped reading must not keep Ctrl-C from ending the run.
      for (int sig : ending_signals)
        if (take_pending(sig)) end_run(128 + sig);
    } else if (count < 0 && errno == EAGAIN) {
      pollfd out{out_fd_, POLLOUT, 0};
      poll(&out, 1, 100);
    } else {
      terminal_gone("writing to the terminal", count < 0 ? errno : EIO);
    }
  }
}

bool TerminalPlatform::write_quietly(int fd, const std::string& bytes) {
  return write_fully(fd, bytes);  // on the way out there is nobody left to tell of a failure
}

}  // namespace snug::platform
