// Code page 437, the PC's character set, against Unicode: what a terminal is sent for each screen
// character, and which screen character a key typed on a Unicode keyboard stands for.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace snug::platform {

// The glyph the PC shows for a character code. Codes 1 to 31 and 127 are the PC's pictures
// (☺ ♥ ► ⌂ ...), never controls, because the screen cells hold them as drawings; code 0 shows as a
// blank, as it does on the PC.
char32_t cp437_to_unicode(uint8_t code);

// Appends the UTF-8 form of a code point (U+0000 to U+10FFFF, surrogates excluded).
void append_utf8(std::string& out, char32_t code_point);

// Appends the UTF-8 form of a character code's glyph: one to three bytes, none below 0x20 and none
// 0x7F, so a glyph can never act as a control on the terminal.
void append_cp437_glyph(std::string& out, uint8_t code);

// The character code that shows a code point, for keys typed as Unicode. Besides the table's own
// glyphs it accepts the look-alikes keyboards produce (Greek beta for ß, micro for µ ...). Control
// code points and characters the PC cannot show give nothing.
std::optional<uint8_t> unicode_to_cp437(char32_t code_point);

}  // namespace snug::platform
