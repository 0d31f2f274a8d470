/*
 * Rewrites script text one byte at a time so that it can be printed on a single report line.
 */
#include "authoring/readable_text.h"

#include <cstdio>

#include "platform/cp437.h"

namespace snug::authoring {

std::string readable(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Unsigned, because a plain char may be negative: byte 0x82 must reach the glyph branch, not
    // pass as a value below 0x20.
    const auto code = static_cast<unsigned char>(c);
    switch (c) {
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '"':
        out += "\\\"";
        break;
      default:
        if (code < 0x20) {
          // Room for the backslash, the x, two hex digits and the closing NUL: byte 0x1A gives
          // \x1A.
          char escape[5];
          std::snprintf(escape, sizeof escape, "\\x%02X", unsigned(code));
          out += escape;
        } else {
          platform::append_cp437_glyph(out, code);
        }
    }
  }
  return out;
}

std::string quoted(std::string_view text) { return '"' + readable(text) + '"'; }

}  // namespace snug::authoring
