/*
 * Converts whole strings by way of the single-character table. Decoding works byte by byte and
 * skips what it cannot use, so bad input shortens the result rather than failing.
 */
#include "platform/cp437_text.h"

#include "platform/cp437.h"

namespace snug::platform {

std::string cp437_to_utf8(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) append_cp437_glyph(out, uint8_t(c));
  return out;
}

std::string utf8_to_cp437(std::string_view utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size();) {
    const uint8_t lead = uint8_t(utf8[i]);
    if (lead < 0x80) {
      out += char(lead);
      ++i;
      continue;
    }
    const int length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || lead >= 0xF5) {  // a stray continuation byte or an invalid lead
      ++i;
      continue;
    }
    // Keeps the lead byte's payload bits: for C3 A9 the mask is 1F, leaving 3, and the next byte
    // makes it E9, é, stored as 82.
    char32_t code_point = lead & (0x7F >> length);
    int taken = 1;
    for (; taken < length && i + size_t(taken) < utf8.size(); ++taken) {
      const uint8_t next = uint8_t(utf8[i + size_t(taken)]);
      if ((next & 0xC0) != 0x80) break;
      code_point = (code_point << 6) | (next & 0x3F);
    }
    // Only accepted bytes are skipped, so the one that broke a sequence is read afresh: C3 78
    // still yields x.
    i += size_t(taken);
    if (taken < length) continue;  // cut short: dropped
    if (const auto code = unicode_to_cp437(code_point)) out += char(*code);
  }
  return out;
}

}  // namespace snug::platform
