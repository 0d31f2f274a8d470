// A stand-in for the terminal in tests: keys come from a queue, waits advance a virtual clock and
// are recorded, the screen is a plain cell array that tests inspect.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace snug::platform {

// Thrown by read_key when the queue of keys is empty: the test's script of keys has run out.
struct KeysExhausted {};

class HeadlessPlatform : public Platform {
 public:
  HeadlessPlatform();

  ScreenCells& cells() override { return cells_; }
  uint16_t crt_port() const override { return crt_port_; }
  void present(int cursor_column, int cursor_row) override;
  int read_key() override;
  void wait_ms(unsigned milliseconds) override;
  void beep() override { ++beeps; }
  LocalTime now() override { return clock; }
  uint32_t ticks() override { return tick_count; }
  void notice(const std::string& utf8_text) override { notices.push_back(utf8_text); }

  // Test controls.
  void set_crt_port(uint16_t port) { crt_port_ = port; }
  // Queues the bytes of a string as character keys.
  void type(const std::string& keys);
  // Queues an extended key (0 then its code).
  void press_extended(int code);
  void press(int code) { keys.push_back(code); }

  // The character at a screen cell, its attribute, and a whole row's characters.
  uint8_t char_at(int column, int row) const { return cells_[cell_offset(column, row)]; }
  uint8_t attr_at(int column, int row) const { return cells_[cell_offset(column, row) + 1]; }
  std::string row_text(int row, int from_column = 1, int to_column = screen_columns) const;

  std::deque<int> keys;
  std::vector<unsigned> waits;  // every wait, in milliseconds, in order
  std::function<void()> on_wait;  // called at each wait, to look at the screen mid-line
  unsigned long long virtual_ms = 0;
  int presents = 0;
  int beeps = 0;
  int cursor_column = 1, cursor_row = 1;  // where the last present put the cursor
  std::vector<std::pair<int, int>> cursor_at_key;  // the cursor each time a key was read
  LocalTime clock;
  uint32_t tick_count = 0;
  std::vector<std::string> notices;

 private:
  ScreenCells cells_{};
  uint16_t crt_port_ = crt_port_colour;
};

}  // namespace snug::platform
