#include "platform/browser_keys.h"

#include <array>
#include <string>
#include <utility>

#include "platform/cp437.h"
#include "platform/key_decoder.h"

namespace snug::platform {
namespace {

constexpr int enter = 13, escape = 27, backspace = 8, tab = 9;

// Named keys as browsers call them (the KeyboardEvent `key` values), with the codes the PC
// keyboard gives for them. Positive: a character code; negative: an extended key's code.
constexpr std::array<std::pair<std::string_view, int>, 14> named_keys{{
    {"Enter", enter},
    {"Escape", escape},
    {"Backspace", backspace},
    {"Tab", tab},
    {"Delete", -extended_key::del},
    {"Insert", -extended_key::insert},
    {"Home", -extended_key::home},
    {"End", -extended_key::end},
    {"ArrowLeft", -extended_key::left},
    {"ArrowRight", -extended_key::right},
    {"ArrowUp", -extended_key::up},
    {"ArrowDown", -extended_key::down},
    {"PageUp", -extended_key::page_up},
    {"PageDown", -extended_key::page_down},
}};

// The one code point a UTF-8 text holds, or nothing when it holds none or more than one (a
// named key, an emoji sequence).
bool single_code_point(std::string_view utf8, char32_t& code_point) {
  if (utf8.empty()) return false;
  const auto lead = uint8_t(utf8[0]);
  const size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || utf8.size() != length) return false;
  code_point = length == 1 ? lead : char32_t(lead & (0x7F >> length));
  for (size_t i = 1; i < length; ++i) {
    const auto byte = uint8_t(utf8[i]);
    if ((byte & 0xC0) != 0x80) return false;
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  return true;
}

}  // namespace

std::vector<int> key_codes_for_dom_key(std::string_view key) {
  for (const auto& [name, code] : named_keys)
    if (key == name) return code > 0 ? std::vector<int>{code} : std::vector<int>{0, -code};
  char32_t code_point = 0;
  if (!single_code_point(key, code_point)) return {};
  // A space or a printable character; the browser names every control key, so a lone control
  // character here is no key press.
  if (code_point < 0x20 || code_point == 0x7F) return {};
  if (const auto code = unicode_to_cp437(code_point)) return {int(*code)};
  return {};
}

std::vector<int> key_codes_for_pasted_text(std::string_view utf8) {
  // The terminal's decoder reads pasted text as the terminal delivers it, so both agree on line
  // breaks, controls and characters the PC cannot show. No time passes inside a paste: an Esc in
  // it is settled at the end.
  KeyDecoder decoder;
  decoder.feed(std::string(utf8), 0);
  decoder.advance(KeyDecoder::escape_wait_ms);
  std::vector<int> codes;
  while (decoder.has_key()) codes.push_back(decoder.take_key());
  return codes;
}

}  // namespace snug::platform
