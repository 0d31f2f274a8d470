// Start-up, the conversation and its endings, over a given console.
#pragma once

#include "console/chat_console.h"
#include "engine/chat.h"
#include "lifecycle/options.h"

namespace snug::lifecycle {

inline constexpr const char* loading_message = "Reading conversation data. Please wait....\n\n\r";
inline constexpr const char* open_failure_message = "Error: Unable to open data file\n";
inline constexpr const char* out_of_memory_message = "ERROR: Out of memory!\n\r";
inline constexpr const char* goodbye_line = "Nice chatting with you\n\n";
inline constexpr const char* close_bar_line =
    "Right time to close the bar and chuck you out now. Cheerio\n\n";

// Runs the whole program on the console and returns the exit status: 0 for every ending of the
// conversation and both start-up failures; 128 plus a signal's number when a signal ended it.
int run_program(console::ChatConsole& io, const Options& options,
                engine::ChatObserver* observer = nullptr);

}  // namespace snug::lifecycle
