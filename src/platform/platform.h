// The one small interface between the program and the machine it runs on: screen cells, the
// keyboard, time, sound and out-of-band notices. Implementations: the real terminal
// (terminal_platform), a browser page (web_platform) and a headless stand-in for tests
// (headless_platform).
#pragma once

#include <cstdint>
#include <string>

#include "common/state.h"
#include "platform/screen_cells.h"

namespace snug::platform {

struct LocalTime {
  ClockTime time;
  CalendarDate date;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // The screen cells. The console library and the bar scene write here; nothing reaches the
  // device until present().
  virtual ScreenCells& cells() = 0;
  // The BIOS word at 0040:0063: crt_port_monochrome when the device shows no colour.
  virtual uint16_t crt_port() const = 0;
  // Shows the cells on the device with the cursor at (column, row) of the screen, 1-based.
  virtual void present(int cursor_column, int cursor_row) = 0;

  // Blocks until a key arrives: 1-255 for a character key (code page 437), or 0 followed, on the
  // next call, by the code of an extended key (the console presents the screen first). Throws
  // ProgramExit when the run must end instead (a signal, the terminal went away).
  virtual int read_key() = 0;

  // Pauses. Waits are paced against a steady clock: a run of waits takes their sum, not more.
  virtual void wait_ms(unsigned milliseconds) = 0;
  // Acts on the signals that arrived since the last look, as a wait or a key read would: may throw
  // ProgramExit. Called wherever the program works for a while without waiting (loading, typing at
  // no delay), so a signal is never kept waiting. Cheap when no signal came.
  virtual void honour_signals() {}
  // Blocks until the descriptor has input (or its end, or an error), acting on signals meanwhile,
  // for line mode's reading of standard input. Returns at once where signals are not caught.
  virtual void wait_readable(int fd) { (void)fd; }
  virtual void beep() = 0;

  virtual LocalTime now() = 0;
  // The BIOS tick counter: ticks of the PC timer (1193182 / 65536 per second) since midnight.
  virtual uint32_t ticks() = 0;

  // A message to the user outside the screen (a transcript that cannot be written, say). The
  // terminal holds it until the screen is restored; headless and line mode write it at once.
  virtual void notice(const std::string& utf8_text) = 0;
};

}  // namespace snug::platform
