#include "lifecycle/bar_scene.h"

#include <stdexcept>
#include <string_view>
#include <utility>

#include "lifecycle/bar_scene_rows.h"

namespace snug::lifecycle {

namespace {

// The glyphs the picture uses, and their code page 437 codes.
constexpr std::pair<std::string_view, uint8_t> glyphs[] = {
    {"█", 0xDB}, {"░", 0xB0}, {"▄", 0xDC}, {"▀", 0xDF}, {"▌", 0xDD}, {"▐", 0xDE},
    {"┌", 0xDA}, {"┐", 0xBF}, {"└", 0xC0}, {"┘", 0xD9}, {"─", 0xC4}, {"│", 0xB3},
    {"Θ", 0xE9}, {"∙", 0xF9}, {"♥", 0x03}, {"¥", 0x9D},
};

// Attribute letters: foreground in the low four bits, background in the next three.
uint8_t attribute_of(char letter) {
  switch (letter) {
    case 'F': return 0x0F;  // white on black
    case '6': return 0x06;  // brown on black
    case '7': return 0x07;  // light grey on black
    case '8': return 0x08;  // dark grey on black
    case '4': return 0x04;  // red on black
    case 'k': return 0x60;  // black on brown
    case 'b': return 0x61;  // blue on brown
    case 'r': return 0x64;  // red on brown
    case 'n': return 0x66;  // brown on brown
    case 'g': return 0x67;  // light grey on brown
    case 'd': return 0x68;  // dark grey on brown
    case 'w': return 0x77;  // light grey on light grey
  }
  throw std::logic_error("bar scene: unknown attribute letter");
}

// Decodes one glyph at the start of `row`, ASCII or one of the table's; returns its length.
size_t decode_glyph(std::string_view row, uint8_t& code) {
  if (uint8_t(row[0]) < 0x80) {
    code = uint8_t(row[0]);
    return 1;
  }
  for (const auto& [glyph, value] : glyphs)
    if (row.starts_with(glyph)) {
      code = value;
      return glyph.size();
    }
  throw std::logic_error("bar scene: unknown glyph");
}

std::array<uint8_t, platform::screen_bytes + 1> build_picture() {
  std::array<uint8_t, platform::screen_bytes + 1> picture{};
  size_t at = 0;
  for (size_t row = 0; row < bar_scene_characters.size(); ++row) {
    std::string_view characters = bar_scene_characters[row];
    const std::string_view attributes = bar_scene_attributes[row];
    for (char letter : attributes) {
      uint8_t code = 0;
      characters.remove_prefix(decode_glyph(characters, code));
      picture[at++] = code;
      picture[at++] = attribute_of(letter);
    }
  }
  picture[at] = 0;
  return picture;
}

}  // namespace

const std::array<uint8_t, platform::screen_bytes + 1>& bar_scene() {
  static const auto picture = build_picture();
  return picture;
}

void draw_bar_scene(platform::ScreenCells& cells) {
  const auto& picture = bar_scene();
  for (size_t i = 0; picture[i] != 0; ++i) cells[i] = picture[i];
}

void blink(platform::ScreenCells& cells, int16_t closed) {
  const uint8_t eye = closed ? eye_closed : eye_open;
  cells[left_eye_byte] = eye;
  cells[right_eye_byte] = eye;
}

}  // namespace snug::lifecycle
