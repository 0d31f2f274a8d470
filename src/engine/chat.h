// The conversation: a greeting, then one exchange after another until an ending is due.
#pragma once

#include <optional>

#include "common/state.h"
#include "console/chat_console.h"

namespace snug::engine {

// Told what the conversation decides, for the trace that script authors read.
class ChatObserver {
 public:
  virtual ~ChatObserver() = default;
  virtual void rule_fired(int rule, const StoredText& trigger) = 0;
  virtual void fallback_used(int slot, const StoredText& answer) = 0;
  // Rufus has said his answer to the user's line (the object is up to date).
  virtual void answered() = 0;
  // No rule fired and no fallback answer is left: the close-bar ending follows.
  virtual void bar_closing() {}
};

enum class Ending {
  goodbye,    // the user said an exit word
  close_bar,  // no rule fired and no fallback answer is left
};

// Has Rufus say a line: his window, the render step, the typing.
void say(console::ChatConsole& io, const Text& line);

// The opening greeting, then exchanges until an ending is due, which the caller carries out.
Ending chat(console::ChatConsole& io, ChatObserver* observer = nullptr);

// One exchange: the user's line as the editor gave it is written to the transcript, matched and
// answered. Returns the ending due, if one is: an exit word, or no rule and no fallback left. The
// report on transcripts replays recorded lines through it.
std::optional<Ending> exchange(console::ChatConsole& io, Text input_line,
                               ChatObserver* observer = nullptr);

// The greeting slot to open with: the drawn slot, or when that is empty, the filled slot of a
// second draw's rank among the filled ones; none when no slot is filled.
const Slot* choose_greeting();

// True when the whole line is "BYE", "QUIT" or "EXIT" in any case.
bool is_exit_word(const Text& line);

}  // namespace snug::engine
