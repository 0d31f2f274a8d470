/*
 * Drives TerminalPlatform over a pseudo-terminal, with the test in the emulator's place: it types
 * and resizes on the master side, reads back the bytes the platform wrote, and inspects the
 * settings through the slave side. Several checks compare output byte for byte, so a test first
 * drains what earlier steps wrote. Signals are raised by the process itself and take effect at the
 * platform's next blocking call, where an ending arrives as a ProgramExit exception. Only one
 * platform may be open at a time, so each is closed by its scope before the next test begins.
 */
#include "platform/terminal_platform.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <string>

#include "common/program_exit.h"

namespace snug::platform {
namespace {

// A pseudo-terminal: the program's side (the slave) and the emulator's side (the master), which
// the test reads what the program writes from and types into.
class PseudoTerminal {
 public:
  // O_NOCTTY keeps the pair from becoming the controlling terminal of the test process. A failure
  // on the way leaves `slave` negative, which ok() reports; a test must ask before using the pair.
  PseudoTerminal(int columns = 100, int rows = 30) {
    master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
    slave = open(ptsname(master), O_RDWR | O_NOCTTY | O_CLOEXEC);
    // Non-blocking, so that a read on the master can never hang the test; the waiting is left to
    // the poll in read_until().
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
    resize(columns, rows);
  }
  // close_master() leaves -1 behind, so a test that has already hung up does not close the
  // descriptor twice.
  ~PseudoTerminal() {
    if (slave >= 0) close(slave);
    close_master();
  }
  bool ok() const { return master >= 0 && slave >= 0; }

  void resize(int columns, int rows) {
    winsize size{};
    size.ws_col = uint16_t(columns);
    size.ws_row = uint16_t(rows);
    ioctl(master, TIOCSWINSZ, &size);
  }
  // A failed ASSERT returns from this method only: the test is marked as failed but goes on
  // running.
  void type(const std::string& keys) {
    ASSERT_EQ(write(master, keys.data(), keys.size()), ssize_t(keys.size()));
  }
  void close_master() {
    if (master >= 0) close(master);
    master = -1;
  }

  // Everything the program wrote until `needle` has arrived (the pseudo-terminal passes bytes on
  // asynchronously), or until nothing came for a while.
  std::string read_until(const std::string& needle) {
    std::string got;
    // An empty needle has to be tested first, as find("") succeeds at position 0 and would end the
    // loop before anything was read.
    while (needle.empty() || got.find(needle) == std::string::npos) {
      pollfd fd{master, POLLIN, 0};
      // The limit is per chunk, not for the whole call: 2 seconds of silence give up on a needle,
      // while 100 ms of silence count as the end when all output is wanted.
      if (poll(&fd, 1, needle.empty() ? 100 : 2000) <= 0) break;
      char buffer[4096];
      const ssize_t n = read(master, buffer, sizeof buffer);
      if (n <= 0) break;
      // A chunk can run past the needle. Those bytes are returned as well, and a later call will
      // not see them again.
      got.append(buffer, size_t(n));
    }
    return got;
  }
  std::string read_all() { return read_until(""); }

  int master = -1, slave = -1;
};

// May return null: ASSERT cannot be used in a function that returns a value, so the reason is
// reported here and the caller stops the test itself.
std::unique_ptr<TerminalPlatform> open_on(PseudoTerminal& pty, bool colour = true) {
  std::string error;
  auto platform = open_terminal_platform_on(pty.slave, pty.slave, colour, error);
  EXPECT_TRUE(platform) << error;
  return platform;
}

// VMIN is the only control character compared; if raw mode comes to change another one, it needs
// its own line here.
void expect_same_settings(const termios& a, const termios& b) {
  EXPECT_EQ(a.c_lflag, b.c_lflag);
  EXPECT_EQ(a.c_iflag, b.c_iflag);
  EXPECT_EQ(a.c_oflag, b.c_oflag);
  EXPECT_EQ(a.c_cflag, b.c_cflag);
  EXPECT_EQ(a.c_cc[VMIN], b.c_cc[VMIN]);
}

// The settings belong to the terminal, not to the descriptor, so this sees what the platform, or a
// child process, has set on the same slave.
termios settings_of(int fd) {
  termios t{};
  tcgetattr(fd, &t);
  return t;
}

// A cell is two neighbouring bytes, the character and then its attribute.
void put(ScreenCells& cells, int column, int row, uint8_t character, uint8_t attribute) {
  cells[cell_offset(column, row)] = character;
  cells[cell_offset(column, row) + 1] = attribute;
}

TEST(TerminalPlatform, RawModeWhileOpenAndEverythingPutBackOnRestore) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  const termios before = settings_of(pty.slave);
  auto platform = open_on(pty);
  ASSERT_TRUE(platform);
  const termios raw = settings_of(pty.slave);
  EXPECT_FALSE(raw.c_lflag & ICANON);
  EXPECT_FALSE(raw.c_lflag & ECHO);
  EXPECT_TRUE(raw.c_lflag & ISIG);  // Ctrl-C, Ctrl-Z stay signals
  EXPECT_FALSE(raw.c_iflag & IXON);
  EXPECT_FALSE(raw.c_iflag & ICRNL);
  EXPECT_EQ(pty.read_until("\x1b[?7l"), "\x1b[?7l");  // autowrap off, nothing else

  put(platform->cells(), 1, 1, 0xDB, 0x0F);
  platform->present(2, 1);
  // A frame ends by showing the cursor, so waiting for that sequence takes in the whole frame and
  // leaves only restore()'s own bytes for the exact comparison below.
  const std::string drawn = pty.read_until("\x1b[?25h");
  EXPECT_NE(drawn.find("\x1b[2J"), std::string::npos);  // the first present draws everything
  EXPECT_NE(drawn.find("\x1b[H\x1b[0;97;40m\xe2\x96\x88"), std::string::npos);
  EXPECT_EQ(drawn.find("\x1b[?1049"), std::string::npos);  // no alternate screen
  EXPECT_EQ(drawn.find("\x1b[?1h"), std::string::npos);    // no cursor-key mode

  platform->restore();
  EXPECT_EQ(pty.read_all(), "\x1b[0m\x1b[?25h\x1b[?7h");  // no clearing of the screen
  expect_same_settings(settings_of(pty.slave), before);
  platform->restore();
  EXPECT_EQ(pty.read_all(), "");
}

TEST(TerminalPlatform, RestoreShowsTheCellsLeftUnpresented) {
  // An ending clears the screen and ends without waiting: the clearing must still be seen.
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  auto platform = open_on(pty);
  ASSERT_TRUE(platform);
  platform->present(1, 1);
  pty.read_until("\x1b[?25h");
  put(platform->cells(), 1, 1, 'Z', 0x07);
  platform->restore();
  // First the frame for the one changed cell (cursor hidden, Z drawn, cursor home and shown), then
  // the sequences that put the modes back. The cursor is therefore shown twice.
  EXPECT_EQ(pty.read_all(), "\x1b[?25l\x1b[37mZ\x1b[H\x1b[?25h\x1b[0m\x1b[?25h\x1b[?7h");
}

TEST(TerminalPlatform, KeysAreDecodedFromTheTerminal) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  auto platform = open_on(pty);
  ASSERT_TRUE(platform);
  pty.type("h\x1b[D\xc3\xa9\x7f\r\x1b[3~");
  // Extended keys take two reads, a 0 and then a scan code: left arrow gives 0, 75 and Delete 0,
  // 83. The two UTF-8 bytes of é become the single code 0x82, and the byte 0x7F becomes backspace,
  // 8.
  for (int expected : {int('h'), 0, 75, 0x82, 8, 13, 0, 83})
    EXPECT_EQ(platform->read_key(), expected);
  pty.type("\x1b");
  EXPECT_EQ(platform->read_key(), 27);  // after its wait, with nothing following
}

TEST(TerminalPlatform, KeysTypedDuringAWaitStayQueued) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  auto platform = open_on(pty);
  ASSERT_TRUE(platform);
  pty.type("ab");
  platform->wait_ms(30);
  platform->wait_ms(0);
  EXPECT_EQ(platform->read_key(), 'a');
  EXPECT_EQ(platform->read_key(), 'b');
}

TEST(TerminalPlatform, EndingSignalsRestoreTheTerminalAndEndWithTheirStatus) {
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    for (bool while_waiting : {false, true}) {
      PseudoTerminal pty;
      ASSERT_TRUE(pty.ok());
      const termios before = settings_of(pty.slave);
      // Taken before the platform installs its handlers, to check afterwards that the ending put
      // the earlier disposition back.
      struct sigaction previous {};
      sigaction(sig, nullptr, &previous);
      auto platform = open_on(pty);
      ASSERT_TRUE(platform);
      raise(sig);  // recorded by the handler, acted on at the next read or wait
      // Stays -1 if the call returns without throwing, which no expected status equals.
      int status = -1;
      try {
        if (while_waiting)
          platform->wait_ms(1000);
        else
          platform->read_key();
      } catch (const ProgramExit& exit) {
        status = exit.status;
      }
      EXPECT_EQ(status, 128 + sig) << "signal " << sig;
      // The platform object still exists here, so it is the ending itself, not the destructor,
      // that must have put the settings back.
      expect_same_settings(settings_of(pty.slave), before);
      struct sigaction now {};
      sigaction(sig, nullptr, &now);
      EXPECT_EQ(now.sa_handler, previous.sa_handler) << "signal " << sig;
      // The cursor goes below the scene for the shell, and the modes are put back.
      const std::string tail = pty.read_all();
      // (The line feed reaches the emulator as CR LF, the pseudo-terminal's output setting.)
      EXPECT_NE(tail.find("\x1b[25;1H\r\n\x1b[0m\x1b[?25h\x1b[?7h"), std::string::npos);
    }
  }
}

TEST(TerminalPlatform, TerminalThatGoesAwayEndsTheRun) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  auto platform = open_on(pty);
  ASSERT_TRUE(platform);
  pty.close_master();
  int status = -1;
  try {
    platform->read_key();
  } catch (const ProgramExit& exit) {
    status = exit.status;
  }
  // 128 + 1, the status of a SIGHUP, although no signal was raised here.
  EXPECT_EQ(status, 129);
}

TEST(TerminalPlatform, ResizeRedrawsAndTooSmallAsksForMoreRoom) {
  PseudoTerminal pty(100, 30);
  ASSERT_TRUE(pty.ok());
  auto platform = open_on(pty);
  ASSERT_TRUE(platform);
  put(platform->cells(), 1, 25, 'L', 0x07);
  platform->present(1, 1);
  EXPECT_NE(pty.read_until("\x1b[?25h").find("\x1b[25H\x1b[37mL"), std::string::npos);

  pty.resize(60, 20);
  raise(SIGWINCH);
  // The key is there to let read_key() return; the resize has to be dealt with on the way.
  pty.type("x");
  EXPECT_EQ(platform->read_key(), 'x');
  const std::string notice = pty.read_until("rows");
  EXPECT_NE(notice.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(notice.find("Please make the terminal at least 80 columns by 24"), std::string::npos);
  platform->present(2, 2);  // nothing is drawn over the notice
  EXPECT_EQ(pty.read_all(), "");

  // The smallest size accepted, one row short of the 25 rows of the scene: it is drawn again
  // without its last row.
  pty.resize(80, 24);
  raise(SIGWINCH);
  pty.type("y");
  EXPECT_EQ(platform->read_key(), 'y');
  const std::string redrawn = pty.read_until("\x1b[?25h");
  EXPECT_NE(redrawn.find("\x1b[2J"), std::string::npos);
  EXPECT_NE(redrawn.find("\x1b[24H"), std::string::npos);
  EXPECT_EQ(redrawn.find("\x1b[25H"), std::string::npos);  // row 25 left out on 24 rows
}

// Whether a stop signal stops a child of ours. It does not when our process group is orphaned (a
// CI job started without a controlling terminal, say): the kernel then discards SIGTSTP, as it
// should for a program no shell could continue. The tmux tests cover Ctrl-Z there.
bool stop_signals_stop_children() {
  const pid_t probe = fork();
  if (probe == 0) {
    // The default action is needed for the probe to stop. If the signal is discarded, the child
    // runs on to _exit(0) and waitpid() reports an exit instead.
    signal(SIGTSTP, SIG_DFL);
    raise(SIGTSTP);
    _exit(0);
  }
  int status = 0;
  // Without WUNTRACED this would wait for the child to exit, which a stopped child never does by
  // itself.
  waitpid(probe, &status, WUNTRACED);
  if (WIFSTOPPED(status)) {
    // SIGKILL ends even a stopped process; the second waitpid() then reaps it.
    kill(probe, SIGKILL);
    waitpid(probe, &status, 0);
    return true;
  }
  return false;
}

TEST(TerminalPlatform, StopsOnCtrlZAndRedrawsWhenContinued) {
  if (!stop_signals_stop_children()) GTEST_SKIP() << "stop signals are discarded in this session";
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  // The child leaves through _exit() on both paths, so it never returns into the test runner. Its
  // status carries the result: 100 for a failed open, otherwise the key it read.
  if (child == 0) {
    std::string error;
    auto platform = open_terminal_platform_on(pty.slave, pty.slave, true, error);
    if (!platform) _exit(100);
    platform->present(1, 1);
    raise(SIGTSTP);
    const int key = platform->read_key();  // stops, then waits for a key once continued
    platform->restore();
    _exit(key);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, WUNTRACED), child);
  ASSERT_TRUE(WIFSTOPPED(status));
  // Reading as far as autowrap-on also consumes the cursor-on sequence before it, so the one
  // awaited after SIGCONT can only come from the redraw.
  const std::string before_stop = pty.read_until("\x1b[?7h");
  EXPECT_NE(before_stop.find("\x1b[0m\x1b[?25h\x1b[?7h"), std::string::npos);
  termios stopped = settings_of(pty.slave);
  EXPECT_TRUE(stopped.c_lflag & ICANON);  // the shell gets its terminal back while stopped

  kill(child, SIGCONT);
  const std::string after = pty.read_until("\x1b[?25h");
  EXPECT_NE(after.find("\x1b[?7l"), std::string::npos);
  EXPECT_NE(after.find("\x1b[2J"), std::string::npos);
  EXPECT_FALSE(settings_of(pty.slave).c_lflag & ICANON);
  pty.type("q");
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 'q');
}

TEST(TerminalPlatform, NoticesWaitUntilTheTerminalIsRestored) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // With nothing written yet, a blocking read would hang before restore() is reached.
  fcntl(pipe_fds[0], F_SETFL, O_NONBLOCK);
  const int saved_stderr = dup(STDERR_FILENO);
  dup2(pipe_fds[1], STDERR_FILENO);
  std::string while_open, after;
  {
    auto platform = open_on(pty);
    ASSERT_TRUE(platform);
    platform->notice("the transcript cannot be written");
    char buffer[256];
    const ssize_t n = read(pipe_fds[0], buffer, sizeof buffer);
    if (n > 0) while_open.assign(buffer, size_t(n));
    platform->restore();
    const ssize_t m = read(pipe_fds[0], buffer, sizeof buffer);
    if (m > 0) after.assign(buffer, size_t(m));
  }
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
  // The platform adds the line end: the notice was given without one.
  EXPECT_EQ(while_open, "");
  EXPECT_EQ(after, "the transcript cannot be written\n");
}

TEST(TerminalPlatform, BeepIsTheBellByte) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  auto platform = open_on(pty);
  ASSERT_TRUE(platform);
  // Drains the opening sequence, so that the bell is compared alone.
  pty.read_until("\x1b[?7l");
  platform->beep();
  EXPECT_EQ(pty.read_until("\a"), "\a");
}

TEST(TerminalPlatform, MonochromeTerminalReportsTheMonochromePort) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  // Each platform is a temporary destroyed at the end of its statement, which is what allows the
  // second one to open.
  EXPECT_EQ(open_on(pty, false)->crt_port(), crt_port_monochrome);
  EXPECT_EQ(open_on(pty, true)->crt_port(), crt_port_colour);
}

TEST(TerminalPlatform, OnlyOneTerminalAtATime) {
  PseudoTerminal pty;
  ASSERT_TRUE(pty.ok());
  auto first = open_on(pty);
  ASSERT_TRUE(first);
  std::string error;
  EXPECT_FALSE(open_terminal_platform_on(pty.slave, pty.slave, true, error));
  EXPECT_EQ(error, "a terminal is already open");
}

TEST(TerminalPlatform, NotATerminalIsRefusedWithTheReason) {
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  std::string error;
  EXPECT_FALSE(open_terminal_platform_on(pipe_fds[0], pipe_fds[1], true, error));
  EXPECT_NE(error.find("reading the terminal settings"), std::string::npos);
  close(pipe_fds[0]);
  close(pipe_fds[1]);
}

TEST(TerminalColour, FromTermAndNoColor) {
  struct Case {
    const char* term;
    const char* no_color;
    bool colour;
  };
  // A null pointer stands for an unset variable. The values are passed in directly, so the test's
  // own environment plays no part.
  const Case cases[] = {
      {"xterm-256color", nullptr, true}, {"screen", nullptr, true},
      {"tmux-256color", nullptr, true},  {"linux", nullptr, true},
      {"rxvt-unicode", nullptr, true},   {"xterm-256color", "", true},  // empty NO_COLOR: unset
      {"xterm-256color", "1", false},    {"dumb", nullptr, false},
      {nullptr, nullptr, false},         {"", nullptr, false},
      {"vt100", nullptr, false},         {"vt220", nullptr, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(terminal_shows_colour(c.term, c.no_color), c.colour)
        << (c.term ? c.term : "(unset)") << " NO_COLOR=" << (c.no_color ? c.no_color : "(unset)");
}

}  // namespace
}  // namespace snug::platform
