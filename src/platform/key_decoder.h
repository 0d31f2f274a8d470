// Turns the bytes a terminal sends for keystrokes into the key codes the program reads: a
// character key gives its code page 437 code, an extended key gives 0 and then its PC scan code,
// as the PC keyboard BIOS reports them. The decoder is pure: it is fed bytes together with the
// time they arrived and told when time passes, so the wait that tells a lone Esc from the start of
// an escape sequence is tested without a clock.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

namespace snug::platform {

// Extended key codes, the second code after the 0.
namespace extended_key {
inline constexpr int back_tab = 15;
inline constexpr int f1 = 59;  // F1 to F10 are 59 to 68
inline constexpr int home = 71;
inline constexpr int up = 72;
inline constexpr int page_up = 73;
inline constexpr int left = 75;
inline constexpr int right = 77;
inline constexpr int end = 79;
inline constexpr int down = 80;
inline constexpr int page_down = 81;
inline constexpr int insert = 82;
inline constexpr int del = 83;
inline constexpr int f11 = 133;
inline constexpr int f12 = 134;
}  // namespace extended_key

class KeyDecoder {
 public:
  // How long a lone Esc waits for a following byte before it counts as the Esc key. Terminals send
  // a sequence in one write, so its bytes arrive well within this; a person cannot type Esc and
  // another key this fast.
  static constexpr int64_t escape_wait_ms = 50;

  // One byte from the terminal, received at `now_ms` (any steady millisecond clock).
  void feed(uint8_t byte, int64_t now_ms);
  void feed(const std::string& bytes, int64_t now_ms);
  // No byte came up to `now_ms`: a lone Esc whose wait is over becomes the Esc key.
  void advance(int64_t now_ms);

  // Milliseconds from `now_ms` until advance() may produce a key without a new byte, or -1 when it
  // cannot: how long the caller may wait for input before calling advance().
  int timeout(int64_t now_ms) const;

  bool has_key() const { return !keys_.empty(); }
  // The next key code; 0 is followed by the extended code. Only when has_key().
  int take_key();

 private:
  enum class Mode {
    ground,        // between keys
    escape,        // after ESC
    csi,           // after ESC [
    csi_linux_fn,  // after ESC [ [, the Linux console's F1 to F5
    ss3,           // after ESC O
    utf8,          // inside a multi-byte UTF-8 character
  };

  void ground(uint8_t byte);
  void sequence_byte(uint8_t byte);
  void end_csi(uint8_t final_byte);
  void end_ss3(uint8_t final_byte);
  void utf8_byte(uint8_t byte);
  void extended(int code);
  void abandon_sequence(uint8_t byte);

  Mode mode_ = Mode::ground;
  int64_t now_ms_ = 0;        // when the byte being decoded arrived
  int64_t escape_at_ms_ = 0;  // when the pending ESC arrived
  std::string parameters_;    // parameter and intermediate bytes of the sequence being read
  char32_t code_point_ = 0;   // the UTF-8 character being read
  int continuation_left_ = 0;
  int utf8_length_ = 0;
  bool after_cr_ = false;  // the last byte was CR: a line feed right after it ends no new line
  std::deque<int> keys_;
};

}  // namespace snug::platform
