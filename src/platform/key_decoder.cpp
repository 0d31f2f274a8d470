#include "platform/key_decoder.h"

#include <algorithm>

#include "platform/cp437.h"

namespace snug::platform {
namespace {

constexpr uint8_t esc = 0x1B;
// Longer parameter strings than any key sends are consumed without being kept.
constexpr size_t parameter_limit = 32;

bool is_final_byte(uint8_t b) { return b >= 0x40 && b <= 0x7E; }
bool is_parameter_byte(uint8_t b) { return b >= 0x30 && b <= 0x3F; }
bool is_intermediate_byte(uint8_t b) { return b >= 0x20 && b <= 0x2F; }

// The first number of a sequence's parameters ("1;5" gives 1), 0 when there is none, -1 when the
// parameters are not plain numbers (a private marker such as '<' or '?', or an intermediate byte):
// those are reports and mouse events, never keys.
int first_number(const std::string& parameters) {
  int number = 0;
  for (char c : parameters) {
    if (c == ';') break;
    if (c < '0' || c > '9') return -1;
    number = std::min(number * 10 + (c - '0'), 10000);
  }
  for (char c : parameters)
    if (!(c == ';' || (c >= '0' && c <= '9'))) return -1;
  return number;
}

// The key a final letter names, in CSI form and, for most, SS3 form too; the modifier parameters
// ("1;5" for Ctrl) are ignored, so Ctrl-Left is Left. 0 for a letter that is no key here.
int letter_key(uint8_t final_byte) {
  switch (final_byte) {
    case 'A':  // Up: every terminal, CSI in normal cursor mode, SS3 in application mode
    case 'a':  // rxvt: Shift-Up as CSI a, Ctrl-Up as SS3 a
      return extended_key::up;
    case 'B':
    case 'b':
      return extended_key::down;
    case 'C':
    case 'c':
      return extended_key::right;
    case 'D':
    case 'd':
      return extended_key::left;
    case 'H':  // Home: xterm and VTE (CSI H or SS3 H, by cursor mode)
      return extended_key::home;
    case 'F':  // End: xterm and VTE
      return extended_key::end;
    case 'P':  // F1 to F4: SS3 P..S on xterm and VTE, CSI 1;2P..S when modified
    case 'Q':
    case 'R':
    case 'S':
      return extended_key::f1 + (final_byte - 'P');
    default:
      return 0;
  }
}

// The key of "CSI number ~" (and rxvt's ^ $ @ endings for Ctrl, Shift and both). 0 for none.
int tilde_key(int number) {
  switch (number) {
    case 1:  // Home: Linux console, tmux and screen
    case 7:  // Home: rxvt
      return extended_key::home;
    case 4:  // End: Linux console, tmux and screen
    case 8:  // End: rxvt
      return extended_key::end;
    case 2:
      return extended_key::insert;
    case 3:
      return extended_key::del;
    case 5:
      return extended_key::page_up;
    case 6:
      return extended_key::page_down;
    case 11:  // F1 to F5: rxvt and old xterm
    case 12:
    case 13:
    case 14:
    case 15:
      return extended_key::f1 + (number - 11);
    case 17:  // F6 to F10, skipping 16 as the VT220 did
    case 18:
    case 19:
    case 20:
    case 21:
      return extended_key::f1 + 5 + (number - 17);
    case 23:
      return extended_key::f11;
    case 24:
      return extended_key::f12;
    default:
      return 0;
  }
}

}  // namespace

void KeyDecoder::feed(uint8_t byte, int64_t now_ms) {
  advance(now_ms);
  now_ms_ = now_ms;
  switch (mode_) {
    case Mode::ground:
      ground(byte);
      break;
    case Mode::escape:
      if (byte == '[') {
        mode_ = Mode::csi;
        parameters_.clear();
      } else if (byte == 'O') {
        mode_ = Mode::ss3;
        parameters_.clear();
      } else {
        // Esc and then another key, typed ahead while the program was busy, or Alt with a key:
        // the two cannot be told apart, so both keys count.
        keys_.push_back(27);
        mode_ = Mode::ground;
        ground(byte);
      }
      break;
    case Mode::csi:
    case Mode::csi_linux_fn:
    case Mode::ss3:
      sequence_byte(byte);
      break;
    case Mode::utf8:
      utf8_byte(byte);
      break;
  }
}

void KeyDecoder::feed(const std::string& bytes, int64_t now_ms) {
  for (char c : bytes) feed(uint8_t(c), now_ms);
}

void KeyDecoder::advance(int64_t now_ms) {
  if (mode_ == Mode::escape && now_ms - escape_at_ms_ >= escape_wait_ms) {
    keys_.push_back(27);
    mode_ = Mode::ground;
  }
}

int KeyDecoder::timeout(int64_t now_ms) const {
  if (mode_ != Mode::escape) return -1;
  return int(std::max<int64_t>(0, escape_at_ms_ + escape_wait_ms - now_ms));
}

int KeyDecoder::take_key() {
  const int key = keys_.front();
  keys_.pop_front();
  return key;
}

void KeyDecoder::ground(uint8_t byte) {
  const bool line_feed_after_cr = after_cr_ && byte == '\n';
  after_cr_ = byte == '\r';
  if (line_feed_after_cr) return;  // CR LF, as pasted text from DOS files has it, is one Enter

  if (byte >= 0x20 && byte < 0x7F) {
    keys_.push_back(byte);
  } else if (byte == '\r' || byte == '\n') {
    keys_.push_back(13);
  } else if (byte == 0x7F || byte == 0x08) {
    keys_.push_back(8);  // most terminals send DEL for Backspace, some BS
  } else if (byte == esc) {
    mode_ = Mode::escape;
    escape_at_ms_ = now_ms_;
  } else if (byte == 0) {
    // Ctrl-Space sends NUL; passed on it would read as the start of an extended key.
  } else if (byte < 0x20) {
    keys_.push_back(byte);  // Tab, Ctrl-letters: their codes, as the PC gives them
  } else if (byte >= 0xC2 && byte <= 0xF4) {
    mode_ = Mode::utf8;
    utf8_length_ = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
    continuation_left_ = utf8_length_ - 1;
    code_point_ = byte & (0x7F >> utf8_length_);
  }
  // Any other byte (a stray continuation byte, an invalid lead byte) is dropped.
}

void KeyDecoder::abandon_sequence(uint8_t byte) {
  // A control byte inside a sequence: the sequence was not a key (or was cut short); the byte is
  // read afresh, so an Enter or a new Esc right after it is not lost.
  mode_ = Mode::ground;
  ground(byte);
}

void KeyDecoder::sequence_byte(uint8_t byte) {
  if (mode_ == Mode::csi_linux_fn) {
    if (!is_final_byte(byte)) return abandon_sequence(byte);
    mode_ = Mode::ground;
    if (byte >= 'A' && byte <= 'E') extended(extended_key::f1 + (byte - 'A'));
    return;
  }
  if (mode_ == Mode::csi && parameters_.empty() && byte == '[') {
    mode_ = Mode::csi_linux_fn;
    return;
  }
  // rxvt ends Shift-modified keys with '$', an intermediate byte by the rules of the sequences;
  // no key sequence carries a real intermediate, so '$' ends it.
  if (mode_ == Mode::csi && byte == '$') return end_csi(byte);
  if (is_parameter_byte(byte) || (mode_ == Mode::csi && is_intermediate_byte(byte))) {
    if (parameters_.size() < parameter_limit) parameters_ += char(byte);
    return;
  }
  if (!is_final_byte(byte)) return abandon_sequence(byte);
  if (mode_ == Mode::csi)
    end_csi(byte);
  else
    end_ss3(byte);
}

void KeyDecoder::end_csi(uint8_t final_byte) {
  mode_ = Mode::ground;
  const int number = first_number(parameters_);
  if (number < 0) return;  // a report or a mouse event: consumed, no key
  if (final_byte == '~' || final_byte == '^' || final_byte == '$' || final_byte == '@') {
    if (const int key = tilde_key(number)) extended(key);
  } else if (final_byte == 'Z') {
    extended(extended_key::back_tab);  // Shift-Tab on xterm, VTE and the Linux console
  } else if (number <= 1) {
    // A key ending in a letter carries at most "1;modifier": other numbers are reports (the
    // cursor position report "CSI row;column R" would otherwise read as F3).
    if (const int key = letter_key(final_byte)) extended(key);
  }
}

void KeyDecoder::end_ss3(uint8_t final_byte) {
  mode_ = Mode::ground;
  if (first_number(parameters_) < 0) return;
  // The numeric keypad in application mode. The program never asks for that mode, but a terminal
  // left in it by an earlier program sends these for the digits and Enter.
  if (final_byte == 'M') return keys_.push_back(13);
  if (final_byte >= 'j' && final_byte <= 'y') return keys_.push_back(final_byte - 'j' + '*');
  if (final_byte == 'X') return keys_.push_back('=');
  if (const int key = letter_key(final_byte)) extended(key);
}

void KeyDecoder::utf8_byte(uint8_t byte) {
  if ((byte & 0xC0) != 0x80) {
    // A character cut short: dropped, and the byte starts afresh.
    mode_ = Mode::ground;
    return ground(byte);
  }
  code_point_ = (code_point_ << 6) | (byte & 0x3F);
  if (--continuation_left_ > 0) return;
  mode_ = Mode::ground;
  constexpr char32_t shortest[] = {0, 0, 0x80, 0x800, 0x10000};
  const bool valid = code_point_ >= shortest[utf8_length_] && code_point_ <= 0x10FFFF &&
                     !(code_point_ >= 0xD800 && code_point_ <= 0xDFFF);
  if (!valid) return;
  // A character the code page lacks is ignored, as a key the PC keyboard does not have.
  if (const auto code = unicode_to_cp437(code_point_)) keys_.push_back(*code);
}

void KeyDecoder::extended(int code) {
  keys_.push_back(0);
  keys_.push_back(code);
}

}  // namespace snug::platform
