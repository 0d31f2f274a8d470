// The single-line editor of the user's window: overwrite typing, Backspace, Delete, Home, End and
// the arrows. The line is drawn again after every key (edit_line_view), once, in consecutive rows
// of the window, with the cursor where the next key goes.
#pragma once

#include <cstdint>

#include "common/text.h"
#include "platform/console.h"
#include "platform/key_decoder.h"

namespace snug::console {

inline constexpr int key_enter = 13, key_escape = 27, key_backspace = 8;
// The extended keys (after a 0) are the decoder's codes.
inline constexpr int key_home = platform::extended_key::home, key_end = platform::extended_key::end;
inline constexpr int key_left = platform::extended_key::left;
inline constexpr int key_right = platform::extended_key::right;
inline constexpr int key_delete = platform::extended_key::del;

// Edits `buffer` (holding the starting text) at the cursor; returns 13 when the input ended with
// Enter or because the line reached `limit` characters, 27 when it ended with Esc. The cursor is
// left just after the line, so that what comes next is written below all of it.
int16_t edit_line(platform::Console& console, Text& buffer, uint16_t limit);

}  // namespace snug::console
