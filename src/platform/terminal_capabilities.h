// What the terminal's type says it can do, from the terminfo database.
#pragma once

namespace snug::platform {

// Whether a terminal of this type can move its cursor to a given place, which the bar scene
// needs: not "dumb", nor a type whose terminfo entry has no cursor addressing ("cup"). An unset
// TERM, or a type the database does not know, is taken to be an emulator that can, as every
// current one does.
bool terminal_addresses_cursor(const char* term);

}  // namespace snug::platform
