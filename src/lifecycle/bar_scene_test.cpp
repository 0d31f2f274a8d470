/*
 * Checks the finished picture byte by byte, then what drawing and blinking do to a set of screen
 * cells. Sample cells are looked up by column and row, both counted from 1, which also ties the
 * eye offsets in the header to the picture. The last test uses the picture itself as the reference
 * for the cells after each step.
 */
#include "lifecycle/bar_scene.h"

#include <gtest/gtest.h>

#include "platform/headless_platform.h"

namespace snug::lifecycle {
namespace {

using platform::cell_offset;

TEST(BarScene, Is4000NonZeroBytesAndATerminatingZero) {
  const auto& picture = bar_scene();
  // Stops at the first zero and names its byte, since a zero inside the picture would cut the
  // drawing short there.
  for (size_t i = 0; i < platform::screen_bytes; ++i) ASSERT_NE(picture[i], 0) << "byte " << i;
  EXPECT_EQ(picture[platform::screen_bytes], 0);
}

TEST(BarScene, NamedCellsHoldTheirCharactersAndColours) {
  struct Cell {
    int column, row;
    uint8_t character, attribute;
    const char* what;
  } cells[] = {
      {1, 1, 0xDB, 0x0F, "shelf corner"},
      {3, 3, 0xDB, 0x06, "a bottle"},
      {2, 3, 0xDE, 0x06, "a bottle's shoulder"},
      {32, 5, 0xE9, 0x61, "left eye"},
      {37, 5, 0xE9, 0x61, "right eye"},
      {34, 6, 0xF9, 0x60, "nose"},
      {33, 7, 0xC4, 0x64, "mouth"},
      {26, 12, 0x03, 0x64, "heart"},
      {43, 13, 0x9D, 0x60, "yen sign"},
      {1, 16, 0xDB, 0x07, "counter top"},
      {1, 17, 0xB0, 0x06, "front of the bar"},
      {4, 19, 0xDB, 0x04, "stool seat"},
      {9, 20, 0xDB, 0x07, "stool leg"},
      {10, 20, 0x20, 0x77, "stool leg"},
      {46, 1, 0xDA, 0x0F, "Rufus's box corner"},
      {80, 10, 0xD9, 0x0F, "Rufus's box corner"},
      {46, 14, 0xDA, 0x0F, "user's box corner"},
      {80, 23, 0xD9, 0x0F, "user's box corner"},
      {47, 5, 0x20, 0x0F, "margin"},
      {80, 25, 0x20, 0x0F, "last cell"},
  };
  const auto& picture = bar_scene();
  for (const auto& c : cells) {
    // A cell is its character byte followed by its attribute: the nose at column 34, row 6 is
    // bytes 5 * 160 + 33 * 2 = 866 and 867.
    EXPECT_EQ(picture[cell_offset(c.column, c.row)], c.character) << c.what;
    EXPECT_EQ(picture[cell_offset(c.column, c.row) + 1], c.attribute) << c.what;
  }
  std::string rufus, you;
  for (int column = 48; column <= 52; ++column) rufus += char(picture[cell_offset(column, 1)]);
  for (int column = 48; column <= 50; ++column) you += char(picture[cell_offset(column, 14)]);
  EXPECT_EQ(rufus, "Rufus");
  EXPECT_EQ(you, "You");
  EXPECT_EQ(cell_offset(32, 5), left_eye_byte);
  EXPECT_EQ(cell_offset(37, 5), right_eye_byte);
}

TEST(BarScene, DrawingCopiesThePictureAndBlinkTouchesOnlyTheEyeCharacters) {
  // Zeroed cells make a copy that stops early visible, because no picture byte is zero.
  platform::ScreenCells cells{};
  draw_bar_scene(cells);
  const auto& picture = bar_scene();
  // The range is that of the cells, so the picture's extra terminating zero stays out of the
  // comparison.
  EXPECT_TRUE(std::equal(cells.begin(), cells.end(), picture.begin()));

  blink(cells, 1);
  blink(cells, 1);  // closing closed eyes changes nothing more
  EXPECT_EQ(cells[left_eye_byte], ' ');
  EXPECT_EQ(cells[right_eye_byte], ' ');
  EXPECT_EQ(cells[left_eye_byte + 1], 0x61);
  // Exactly two changed bytes, the eye characters checked above, prove that no attribute or
  // neighbouring cell was written.
  size_t differences = 0;
  for (size_t i = 0; i < cells.size(); ++i) differences += cells[i] != picture[i];
  EXPECT_EQ(differences, 2u);

  blink(cells, 0);
  EXPECT_TRUE(std::equal(cells.begin(), cells.end(), picture.begin()));
  blink(cells, -7);  // any non-zero flag closes
  EXPECT_EQ(cells[left_eye_byte], ' ');
}

}  // namespace
}  // namespace snug::lifecycle
