// The platform of line mode: the real clock and standard error, and no screen to show. Its cells
// exist so that the console library has somewhere to write, but nothing presents them.
//
// Once catch_ending_signals() is called, SIGINT, SIGTERM, SIGHUP and SIGQUIT end the run through
// ProgramExit (status 128 + the signal) where the program next looks (a read, a write, a block of
// the script), as on the terminal, so the run's ending (the transcript's report) still happens. A
// signal the process was started ignoring (a background job of a script) stays ignored.
#pragma once

#include "platform/platform.h"

namespace snug::platform {

class PlainPlatform : public Platform {
 public:
  PlainPlatform() = default;
  PlainPlatform(const PlainPlatform&) = delete;
  PlainPlatform& operator=(const PlainPlatform&) = delete;
  ~PlainPlatform() override;

  void catch_ending_signals();
  void honour_signals() override;
  // Blocks until the descriptor has something to read (or its end, or an error), acting on the
  // ending signals meanwhile. At once when no signals are caught.
  void wait_readable(int fd) override;

  ScreenCells& cells() override { return cells_; }
  uint16_t crt_port() const override { return crt_port_colour; }
  void present(int, int) override {}
  int read_key() override;  // line mode reads lines, never keys
  void wait_ms(unsigned) override {}
  void beep() override {}
  LocalTime now() override;
  uint32_t ticks() override;
  void notice(const std::string& utf8_text) override;

 private:
  ScreenCells cells_{};
  bool catching_ = false;
};

}  // namespace snug::platform
