// The program in a browser page (built with Emscripten only): the conversation on the page's
// screen and `--check` for a script the patron loads. The page keeps its files in the module's
// file system: the bundled snugchat.dat and the transcript snugchat.log in the root folder, each
// loaded script in a folder of its own.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace snug::lifecycle {

inline constexpr const char* web_transcript_path = "/snugchat.log";

struct PageRun {
  std::string folder = "/";               // the script's folder, the run's current folder
  std::string script = "snugchat.dat";    // its name, as messages show it
  std::optional<uint32_t> seed;           // none: from the clock, as in the terminal
  int16_t delay = 90;
};

// One whole conversation on the page, from the loading message to the ending's last screen.
// Returns the exit status, as the terminal program would.
int chat_in_page(const PageRun& run);

// What `snugchat --check SCRIPT` prints for the script, run in its folder: its warnings and
// summary, or why it cannot be read.
std::string check_in_page(const std::string& folder, const std::string& script);

}  // namespace snug::lifecycle
