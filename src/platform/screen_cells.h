// The text screen as the program sees it: 80 by 25 cells in row-major order, two bytes each
// (character code in code page 437, then the attribute), 4000 bytes in all. Row r, column c
// (both from 1) starts at byte ((r - 1) * 80 + (c - 1)) * 2.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace snug::platform {

inline constexpr int screen_columns = 80;
inline constexpr int screen_rows = 25;
inline constexpr size_t screen_bytes = size_t(screen_columns) * screen_rows * 2;

// The base I/O port of the display's CRT controller, as the BIOS reports it: monochrome adapters
// report 0x3B4, colour ones 0x3D4.
inline constexpr uint16_t crt_port_monochrome = 0x3B4;
inline constexpr uint16_t crt_port_colour = 0x3D4;

using ScreenCells = std::array<uint8_t, screen_bytes>;

inline constexpr size_t cell_offset(int column, int row) {
  return (size_t(row - 1) * screen_columns + size_t(column - 1)) * 2;
}

}  // namespace snug::platform
