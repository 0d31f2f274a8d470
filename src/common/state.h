// The program's global conversation state: the loaded script's tables and the conversation
// buffers. It lives in one place so that every subsystem reads the same buffers by their names
// and tests can start each case from a clean state with reset_state().
#pragma once

#include <climits>
#include <cstdint>
#include <vector>

#include "common/text.h"

namespace snug {

// Capacities of the tables. The loader honours a larger declared count rather than overflowing or
// dropping lines; `--check` warns about such counts.
inline constexpr int rule_capacity = 300;
inline constexpr int greeting_capacity = 50;
inline constexpr int nomatch_capacity = 101;  // one more than the 100 fallback lines allowed
inline constexpr int alias_capacity = 10;
inline constexpr int response_capacity = 20;
inline constexpr size_t prev_line_keep = 299;  // prev_line holds 300 bytes with its terminator
// last_line keeps the longest line a script may hold, 997 characters, so "*LAST*" repeats any
// such line whole. The cut keeps "*LAST*" from compounding: a line with two "*LAST*" markers would
// otherwise double in length every time it is said.
inline constexpr size_t last_line_keep = 997;

struct Rule {
  std::optional<StoredText> context;  // empty: the rule applies whatever Rufus said before
  StoredText phrase;                  // always present once loaded, possibly the empty text
  std::vector<Slot> alias = std::vector<Slot>(alias_capacity);
  std::vector<Slot> response = std::vector<Slot>(response_capacity);
  int line = 0;  // script line of the rule's context line
  // No answer slot above this one holds an answer any more: chat takes the next answer from here
  // down, so a long list is not searched from its top for every answer.
  int answers_top = INT_MAX;
};

struct ClockTime {
  uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
};

struct CalendarDate {
  uint8_t day = 1, month = 1;
  uint16_t year = 1980;
};

struct State {
  // The loaded script (filled by script/, used up by engine/).
  std::vector<Rule> rules;
  int16_t rule_count = 0;
  std::vector<Slot> greetings = std::vector<Slot>(greeting_capacity);
  int16_t greeting_count = 0;
  std::vector<Slot> nomatch = std::vector<Slot>(nomatch_capacity);
  int16_t nomatch_count = 0;
  int nomatch_top = INT_MAX;  // as Rule::answers_top, for the fallback slots

  // Conversation buffers.
  Text work_line;    // the user's line, then the line being expanded
  Text user_line;    // the user's line with one space appended
  Text prev_line;    // stored text of Rufus's last line, before run-time expansion
  Text last_line;    // Rufus's last line after expansion
  Text keyword;      // the user's text that fired the last rule
  Text object;       // the conversation object
  Text last_object;  // the last object found, with its article ("THE " or "the ")

  Text bot_name = "RUFUS";
  ClockTime clock_time;
  CalendarDate date;

  int16_t type_delay = 90;       // milliseconds per typed character
  int16_t out_x = 1, out_y = 1;  // saved cursor in Rufus's window
  int16_t in_x = 1, in_y = 1;    // saved cursor in the user's window

  uint32_t random_state = 1;  // the pseudo-random generator's state, fixed until seeded
};

State& state();
void reset_state();

}  // namespace snug
