// The single-line editor of the user's window: overwrite typing, Backspace, Delete, Home, End and
// the arrows; the whole line is redrawn from its start after each change.
#pragma once

#include <cstdint>

#include "common/text.h"
#include "platform/console.h"

namespace snug::console {

inline constexpr int key_enter = 13, key_escape = 27, key_backspace = 8;
inline constexpr int key_home = 71, key_end = 79, key_left = 75, key_right = 77, key_delete = 83;
inline constexpr int key_up = 72, key_down = 80;

// Edits `buffer` (holding the starting text) at the cursor; returns 13 when the input ended with
// Enter or because the line reached `limit` characters, 27 when it ended with Esc.
int16_t edit_line(platform::Console& console, Text& buffer, uint16_t limit);

}  // namespace snug::console
