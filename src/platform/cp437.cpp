#include "platform/cp437.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace snug::platform {
namespace {

// Index: the character code. Row 0x00 and 0x10 are the PC's pictures for the control codes.
constexpr std::array<char32_t, 256> glyphs = {
    // 0x00
    U' ', U'☺', U'☻', U'♥', U'♦', U'♣', U'♠', U'•', U'◘', U'○', U'◙', U'♂', U'♀', U'♪', U'♫', U'☼',
    // 0x10
    U'►', U'◄', U'↕', U'‼', U'¶', U'§', U'▬', U'↨', U'↑', U'↓', U'→', U'←', U'∟', U'↔', U'▲', U'▼',
    // 0x20
    U' ', U'!', U'"', U'#', U'$', U'%', U'&', U'\'', U'(', U')', U'*', U'+', U',', U'-', U'.', U'/',
    // 0x30
    U'0', U'1', U'2', U'3', U'4', U'5', U'6', U'7', U'8', U'9', U':', U';', U'<', U'=', U'>', U'?',
    // 0x40
    U'@', U'A', U'B', U'C', U'D', U'E', U'F', U'G', U'H', U'I', U'J', U'K', U'L', U'M', U'N', U'O',
    // 0x50
    U'P', U'Q', U'R', U'S', U'T', U'U', U'V', U'W', U'X', U'Y', U'Z', U'[', U'\\', U']', U'^', U'_',
    // 0x60
    U'`', U'a', U'b', U'c', U'd', U'e', U'f', U'g', U'h', U'i', U'j', U'k', U'l', U'm', U'n', U'o',
    // 0x70
    U'p', U'q', U'r', U's', U't', U'u', U'v', U'w', U'x', U'y', U'z', U'{', U'|', U'}', U'~', U'⌂',
    // 0x80
    U'Ç', U'ü', U'é', U'â', U'ä', U'à', U'å', U'ç', U'ê', U'ë', U'è', U'ï', U'î', U'ì', U'Ä', U'Å',
    // 0x90
    U'É', U'æ', U'Æ', U'ô', U'ö', U'ò', U'û', U'ù', U'ÿ', U'Ö', U'Ü', U'¢', U'£', U'¥', U'₧', U'ƒ',
    // 0xA0
    U'á', U'í', U'ó', U'ú', U'ñ', U'Ñ', U'ª', U'º', U'¿', U'⌐', U'¬', U'½', U'¼', U'¡', U'«', U'»',
    // 0xB0
    U'░', U'▒', U'▓', U'│', U'┤', U'╡', U'╢', U'╖', U'╕', U'╣', U'║', U'╗', U'╝', U'╜', U'╛', U'┐',
    // 0xC0
    U'└', U'┴', U'┬', U'├', U'─', U'┼', U'╞', U'╟', U'╚', U'╔', U'╩', U'╦', U'╠', U'═', U'╬', U'╧',
    // 0xD0
    U'╨', U'╤', U'╥', U'╙', U'╘', U'╒', U'╓', U'╫', U'╪', U'┘', U'┌', U'█', U'▄', U'▌', U'▐', U'▀',
    // 0xE0
    U'α', U'ß', U'Γ', U'π', U'Σ', U'σ', U'µ', U'τ', U'Φ', U'Θ', U'Ω', U'δ', U'∞', U'φ', U'ε', U'∩',
    // 0xF0: the last is the no-break space.
    U'≡', U'±', U'≥', U'≤', U'⌠', U'⌡', U'÷', U'≈', U'°', U'∙', U'·', U'√', U'ⁿ', U'²', U'■',
    U'\u00A0'};

// Characters a keyboard or input method gives for a glyph the PC draws with another code point.
constexpr std::pair<char32_t, uint8_t> look_alikes[] = {
    {U'β', 0xE1},  // Greek beta, for the PC's sharp s that doubles as beta
    {U'μ', 0xE6},  // Greek mu, for the micro sign
    {U'Ω', 0xEA},  // the ohm sign
    {U'∑', 0xE4},  // the n-ary sum, for capital sigma
    {U'∅', 0xED},  // the empty set, for phi
    {U'ϕ', 0xED},  // the phi symbol
    {U'∈', 0xEE},  // element of, for epsilon
};

using ReverseTable = std::vector<std::pair<char32_t, uint8_t>>;

ReverseTable build_reverse_table() {
  ReverseTable table;
  // From 1: code 0's blank is the same glyph as the space, which keeps code 32.
  for (int code = 1; code < 256; ++code) table.emplace_back(glyphs[code], uint8_t(code));
  for (const auto& entry : look_alikes) table.push_back(entry);
  std::sort(table.begin(), table.end());
  return table;
}

}  // namespace

char32_t cp437_to_unicode(uint8_t code) { return glyphs[code]; }

void append_utf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

void append_cp437_glyph(std::string& out, uint8_t code) { append_utf8(out, glyphs[code]); }

std::optional<uint8_t> unicode_to_cp437(char32_t cp) {
  static const ReverseTable table = build_reverse_table();
  const auto found = std::lower_bound(table.begin(), table.end(), std::make_pair(cp, uint8_t(0)));
  if (found == table.end() || found->first != cp) return std::nullopt;
  return found->second;
}

}  // namespace snug::platform
