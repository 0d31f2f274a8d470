// The browser page behind the platform interface (built with Emscripten only): the screen cells
// handed to the page's canvas, keys from the page's keyboard events, waits on the browser's clock.
// The program's blocking calls (read_key, wait_ms) suspend it and give the browser back its event
// loop until a key or the time arrives (Asyncify), so the page stays responsive while Rufus types
// and keys typed meanwhile are queued, as the terminal queues them.
//
// The page's side (web/) holds the key queue and the drawing; before every suspension this side
// asks it to store the transcript file, so whatever has been said is in the browser's storage
// before the page can be closed.
#pragma once

#include <deque>
#include <string>

#include "platform/platform.h"

namespace snug::platform {

class WebPlatform : public Platform {
 public:
  ScreenCells& cells() override { return cells_; }
  uint16_t crt_port() const override { return crt_port_colour; }
  void present(int cursor_column, int cursor_row) override;
  int read_key() override;  // throws ProgramExit when the page ends the run
  void wait_ms(unsigned milliseconds) override;
  void beep() override;
  LocalTime now() override;
  uint32_t ticks() override;
  void notice(const std::string& utf8_text) override;

 private:
  void take_page_keys();
  [[noreturn]] void stopped();

  ScreenCells cells_{};
  std::deque<int> keys_;  // codes decoded from the page's keys, not yet read
  double wait_deadline_ms_ = 0;
  bool waits_paced_ = false;  // wait_deadline_ms_ holds the end of the last wait
};

// The exit status of a run the page ended (to load another script, say).
inline constexpr int stopped_by_page_status = 130;

}  // namespace snug::platform
