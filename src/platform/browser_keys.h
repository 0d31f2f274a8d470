// The keyboard of a browser page, turned into the key codes read_key gives: a keyboard event's
// `key` value (a character such as "a" or "é", or a named key such as "Enter" or "ArrowLeft"),
// and text pasted into the page. Pure functions, so the mapping is tested without a browser.
#pragma once

#include <string_view>
#include <vector>

namespace snug::platform {

// The codes of one key press: one code for a character key, 0 and a code for an extended key,
// nothing for a key the PC keyboard has no code for (Shift alone, a character code page 437
// cannot show).
std::vector<int> key_codes_for_dom_key(std::string_view key);

// The codes pasted text gives, the same as pasting it into the terminal gives: every character
// its code page 437 code, each line break (CR, LF or CR LF) one Enter.
std::vector<int> key_codes_for_pasted_text(std::string_view utf8);

}  // namespace snug::platform
