#pragma once

#include <array>
#include <string_view>

namespace snug::lifecycle {

// Rows 1 to 25 of the bar picture: 80 glyphs a row (UTF-8), and 80 attribute letters a row.
extern const std::array<std::string_view, 25> bar_scene_characters;
extern const std::array<std::string_view, 25> bar_scene_attributes;

}  // namespace snug::lifecycle
