#pragma once

#include <array>
#include <cstdint>

#include "platform/screen_cells.h"

namespace snug::lifecycle {

// The picture laid out exactly like the screen cells, followed by one zero byte that ends it (no
// byte of the picture itself is zero).
const std::array<uint8_t, platform::screen_bytes + 1>& bar_scene();

// Copies the picture into the screen cells, up to its terminating zero.
void draw_bar_scene(platform::ScreenCells& cells);

// Rufus's eye cells: row 5, columns 32 and 37 (their character bytes at 702 and 712).
inline constexpr size_t left_eye_byte = 702;
inline constexpr size_t right_eye_byte = 712;
inline constexpr uint8_t eye_open = 0xE9;
inline constexpr uint8_t eye_closed = ' ';

// Closes both eyes (a space) when `closed` is not 0, opens them (0xE9) when it is 0. Their
// attribute is never touched.
void blink(platform::ScreenCells& cells, int16_t closed);

}  // namespace snug::lifecycle
