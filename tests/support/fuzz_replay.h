// The code paths the fuzz targets drive, shared with the tests that replay what fuzzing found.
// Each replay takes arbitrary bytes, runs them through the program's own code and checks what must
// hold whatever the bytes: it returns the faults it saw, and an empty list means the run was sane.
// A fuzz target aborts on the first fault; a regression test asserts there is none.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace snug::fuzzing {

using Faults = std::vector<std::string>;

// The script loader on arbitrary bytes: load_greetings and load_rules as start-up calls them.
struct LoadOutcome {
  int rule_count = 0;
  int greeting_count = 0;
  int nomatch_count = 0;
  Faults faults;
};
LoadOutcome replay_script_load(std::string_view bytes);

// A whole conversation. The input is split at its first NUL byte (a byte the script reader drops,
// so no script needs it): before it, the script; after it, one settings byte and then the keys.
// Settings: bit 0 set types at 90 ms a character (the headless clock is virtual, so this costs
// nothing), clear types at once; bits 1 to 5 give the clock's hour, modulo 24. Each key byte is a
// key code as the editor reads it; a 0 is followed by the code of an extended key. Without a NUL
// the whole input is the script and no key is pressed.
struct ConversationInput {
  std::string script;
  bool typing_delay = false;
  int hour = 0;
  std::deque<int> keys;
};
ConversationInput split_conversation_input(std::string_view bytes);

struct ConversationOutcome {
  int status = -1;            // run_program's exit status, -1 when the keys ran out first
  bool keys_ran_out = false;  // the run was still reading keys at the end of the input
  int answers = 0;            // the lines Rufus answered to the user's
  Faults faults;
};
ConversationOutcome replay_conversation(std::string_view bytes);

// The key decoder on arbitrary terminal bytes with arbitrary timing. A byte 0xFE followed by a
// byte d lets d milliseconds pass without input (the decoder is told through advance()); 0xFE
// followed by 0 feeds the byte 0xFE itself. Every other byte is fed at the current time.
struct DecodeOutcome {
  std::vector<int> keys;  // the key codes, in order, as read_key would return them
  Faults faults;
};
DecodeOutcome replay_key_decoder(std::string_view bytes);

// The presenter on arbitrary screens, replayed on the model terminal (support/model_terminal.h),
// which understands exactly the presenter's escape vocabulary: every byte must be a glyph or one
// of those sequences, and after each update the terminal must show the cells with the cursor
// where it was asked.
// Input: one byte of settings (bit 0 monochrome, bit 1 a 24-row terminal), then steps. A step
// byte 0xFF forgets the terminal's contents, 0xFE switches between 24 and 25 rows; any other
// byte n changes n % 16 cells, each given by four bytes (two of cell index, modulo 2000, then
// the character and the attribute), and is followed by two bytes of cursor column and row
// (modulo 82 and 27, so positions off the screen are asked for too) before the update.
struct PresentOutcome {
  int updates = 0;
  size_t bytes = 0;  // written to the terminal in all
  Faults faults;
};
PresentOutcome replay_presenter(std::string_view bytes);

}  // namespace snug::fuzzing
