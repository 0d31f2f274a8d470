// The real terminal behind the platform interface: raw keyboard input through the key decoder,
// the screen cells through the presenter, waits paced against a steady clock, and the signals and
// job control of a Unix terminal.
//
// Choices made here:
// - The terminal keeps generating signals (ISIG stays on): Ctrl-C, Ctrl-\ and Ctrl-Z arrive as
//   SIGINT, SIGQUIT and SIGTSTP even while Rufus types and no key is read. SIGINT, SIGTERM,
//   SIGHUP and SIGQUIT end the run with status 128 + the signal's number.
// - A terminal that goes away (hang-up, end of input, EIO) ends the run with status 129, as a
//   hang-up does.
// - No alternate screen and no keypad or cursor-key modes: the program's last screen stays in
//   the terminal afterwards, and keys are recognised in whichever mode the terminal is in.
#pragma once

#include <termios.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/key_decoder.h"
#include "platform/platform.h"
#include "platform/presenter.h"

namespace snug::platform {

class TerminalPlatform : public Platform {
 public:
  ~TerminalPlatform() override;
  TerminalPlatform(const TerminalPlatform&) = delete;
  TerminalPlatform& operator=(const TerminalPlatform&) = delete;

  ScreenCells& cells() override { return cells_; }
  uint16_t crt_port() const override;
  void present(int cursor_column, int cursor_row) override;
  int read_key() override;
  void wait_ms(unsigned milliseconds) override;
  void honour_signals() override;
  void wait_readable(int fd) override;
  void beep() override;
  LocalTime now() override;
  uint32_t ticks() override;
  void notice(const std::string& utf8_text) override;

  // Puts the terminal back as it was found: shows the cells once more (so an ending's last screen
  // is what stays), then default colours, a visible cursor, autowrap on and the original terminal
  // settings; the screen is not cleared. Then writes the notices to standard error. Safe to call
  // more than once; the destructor calls it too.
  void restore();

 private:
  friend std::unique_ptr<TerminalPlatform> open_terminal_platform_on(int, int, bool, std::string&);
  TerminalPlatform(int input_fd, int output_fd, Shading shading, const termios& original);

  bool start(std::string& error);
  bool wait_for_foreground();
  bool enter_modes(std::string& error);
  void leave_modes(bool cursor_below_scene, int when);
  void finish(bool cursor_below_scene);
  void install_signal_handlers();
  void remove_signal_handlers();
  void take_signals();
  [[noreturn]] void end_run(int status);
  [[noreturn]] void terminal_gone(const char* what, int error_number);
  void suspend();
  void resume();
  void measure();
  void draw();
  std::string plain_text_of_screen() const;
  void wait_for_input(int timeout_ms);
  void read_input();
  int64_t elapsed_ms() const;
  void write_all(const std::string& bytes);
  bool write_quietly(int fd, const std::string& bytes);

  int in_fd_, out_fd_;
  termios original_;            // the settings the terminal had; put back on every way out
  bool modes_entered_ = false;  // raw mode and autowrap off are in force
  bool handlers_installed_ = false;
  bool finished_ = false;   // restore() has run
  bool gone_ = false;       // the terminal went away: nothing more is written to it
  bool too_small_ = false;  // the notice asking for a larger terminal is showing
  int terminal_columns_ = screen_columns, terminal_rows_ = screen_rows;
  ScreenCells cells_{};
  int cursor_column_ = 1, cursor_row_ = 1;  // where the last present() put the cursor
  Presenter presenter_;
  KeyDecoder decoder_;
  std::chrono::steady_clock::time_point origin_;  // the decoder's clock counts from here
  std::chrono::steady_clock::time_point wait_deadline_;
  bool waits_paced_ = false;  // wait_deadline_ holds the end of the last wait
  std::vector<std::string> notices_;
};

// Whether a terminal shows colour: not when NO_COLOR is set to anything non-empty, nor for TERM
// unset, "dumb" or a terminal type known to have no colour (the VT100 family). Any other TERM is
// taken to have the 16 colours, as every current emulator does.
bool terminal_shows_colour(const char* term, const char* no_color);

// The terminal on standard input and output, colour chosen from TERM and NO_COLOR. Returns null,
// with the reason in `error`, when they are not a terminal or it cannot be set up; the caller can
// then run without a screen. Only one terminal platform may be open at a time.
std::unique_ptr<TerminalPlatform> open_terminal_platform(std::string& error);

// The same on the given terminal file descriptors (tests use a pseudo-terminal).
std::unique_ptr<TerminalPlatform> open_terminal_platform_on(int input_fd, int output_fd,
                                                            bool colour, std::string& error);

}  // namespace snug::platform
