/*
 * Plays the terminal from memory: scripted keys go in, while presents, waits and cursor positions
 * are recorded for tests to check. Time moves only by the waits requested, and the fixed starting
 * clock keeps runs repeatable.
 */
#include "platform/headless_platform.h"

namespace snug::platform {

HeadlessPlatform::HeadlessPlatform() {
  clock.time = {20, 15, 0, 0};
  clock.date = {24, 12, 2026};
}

void HeadlessPlatform::present(int column, int row) {
  ++presents;
  cursor_column = column;
  cursor_row = row;
}

int HeadlessPlatform::read_key() {
  // Recorded before the empty check, so the read that runs out of keys leaves its cursor position
  // too.
  cursor_at_key.emplace_back(cursor_column, cursor_row);
  if (keys.empty()) throw KeysExhausted{};
  const int key = keys.front();
  keys.pop_front();
  return key;
}

void HeadlessPlatform::wait_ms(unsigned milliseconds) {
  waits.push_back(milliseconds);
  virtual_ms += milliseconds;
  // Runs last, so the callback already sees this wait counted.
  if (on_wait) on_wait();
}

void HeadlessPlatform::type(const std::string& text) {
  for (char c : text) keys.push_back(uint8_t(c));
}

void HeadlessPlatform::press_extended(int code) {
  keys.push_back(0);
  keys.push_back(code);
}

std::string HeadlessPlatform::row_text(int row, int from_column, int to_column) const {
  std::string out;
  for (int column = from_column; column <= to_column; ++column) out += char(char_at(column, row));
  return out;
}

}  // namespace snug::platform
