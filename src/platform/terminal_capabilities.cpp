#include "platform/terminal_capabilities.h"

#include <curses.h>
#include <term.h>

#include <string_view>

namespace snug::platform {

bool terminal_addresses_cursor(const char* term) {
  if (term == nullptr || term[0] == '\0') return true;
  if (std::string_view(term) == "dumb") return false;
  int found = 0;
  // -1: no terminal is set up or touched, only the entry is read. A missing entry leaves `found`
  // at 0 and prints nothing.
  if (setupterm(term, -1, &found) != OK || found != 1) return true;
  const char* cup = tigetstr(const_cast<char*>("cup"));
  const bool addresses = cup != nullptr && cup != reinterpret_cast<char*>(-1);
  del_curterm(cur_term);
  return addresses;
}

}  // namespace snug::platform
