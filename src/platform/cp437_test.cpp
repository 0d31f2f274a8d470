/*
 * These tests pin the code page table in both directions, and the UTF-8 encoder beneath it. One
 * group walks the codes through glyph and back, another compares chosen glyphs with their literal
 * bytes, and the rest cover encoding lengths, rejected characters and look-alikes.
 */
#include "platform/cp437.h"

#include <gtest/gtest.h>

#include <string>

namespace snug::platform {
namespace {

std::string glyph(uint8_t code) {
  std::string out;
  append_cp437_glyph(out, code);
  return out;
}

TEST(Cp437, EveryCodeComesBackFromItsGlyph) {
  // Code 0 is left out because it shares the blank with code 32, and the reverse lookup can give
  // only one of them.
  for (int code = 1; code < 256; ++code) {
    const auto back = unicode_to_cp437(cp437_to_unicode(uint8_t(code)));
    // An assertion that stops the test, since the next line dereferences the optional.
    ASSERT_TRUE(back.has_value()) << "code " << code;
    EXPECT_EQ(*back, code) << "code " << code;
  }
  // Code 0 shows as a blank, and a typed blank is the space.
  EXPECT_EQ(cp437_to_unicode(0), U' ');
  EXPECT_EQ(unicode_to_cp437(U' '), uint8_t(' '));
}

TEST(Cp437, GlyphsOfTheBarSceneAndItsBoxes) {
  struct Case {
    uint8_t code;
    const char* utf8;
  };
  const Case cases[] = {
      {0xDB, "█"}, {0xB0, "░"}, {0xDC, "▄"}, {0xDF, "▀"}, {0xDD, "▌"}, {0xDE, "▐"},
      {0xDA, "┌"}, {0xBF, "┐"}, {0xC0, "└"}, {0xD9, "┘"}, {0xC4, "─"}, {0xB3, "│"},
      {0xE9, "Θ"}, {0xF9, "∙"}, {0x03, "♥"}, {0x9D, "¥"}, {0x01, "☺"}, {0x1F, "▼"},
      {0x7F, "⌂"}, {0x00, " "}, {0x41, "A"}, {0x82, "é"}, {0xCD, "═"}, {0xFF, "\u00A0"},
  };
  for (const Case& c : cases) EXPECT_EQ(glyph(c.code), c.utf8) << "code " << int(c.code);
}

TEST(Cp437, NoGlyphCarriesAControlByte) {
  for (int code = 0; code < 256; ++code)
    for (unsigned char byte : glyph(uint8_t(code)))
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "code " << code << " byte " << int(byte);
}

TEST(Cp437, Utf8EncodingAtEachLengthBoundary) {
  struct Case {
    char32_t code_point;
    std::string utf8;
  };
  // Values on either side of a change in length: U+07FF is the last to fit two bytes, U+0800 the
  // first to need three, its leading E0 carrying no payload bits.
  const Case cases[] = {
      {U'\x7E', "\x7E"},
      {U'\u0080', "\xC2\x80"},
      {U'\u07FF', "\xDF\xBF"},
      {U'\u0800', "\xE0\xA0\x80"},
      {U'\uFFFD', "\xEF\xBF\xBD"},
      {U'\U00010000', "\xF0\x90\x80\x80"},
      {U'\U0010FFFF', "\xF4\x8F\xBF\xBF"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_utf8(out, c.code_point);
    EXPECT_EQ(out, c.utf8) << "U+" << std::hex << unsigned(c.code_point);
  }
}

TEST(Cp437, TypedCharactersOutsideTheCodePageGiveNothing) {
  // Codes 7 and 27 do have pictures, but the lookup is keyed by the picture's code point (• and
  // ←), so the control code points themselves find nothing.
  for (char32_t cp : {U'€', U'ł', U'Ж', U'\u0007', U'\u001B', U'\u007F', U'😀'})
    EXPECT_FALSE(unicode_to_cp437(cp).has_value()) << "U+" << std::hex << unsigned(cp);
}

TEST(Cp437, LookAlikesKeyboardsTypeForPcGlyphs) {
  EXPECT_EQ(unicode_to_cp437(U'β'), 0xE1);
  EXPECT_EQ(unicode_to_cp437(U'μ'), 0xE6);
  EXPECT_EQ(unicode_to_cp437(U'∑'), 0xE4);
  EXPECT_EQ(unicode_to_cp437(U'Ω'), 0xEA);
}

}  // namespace
}  // namespace snug::platform
