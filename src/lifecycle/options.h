// The command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace snug::lifecycle {

enum class Mode { chat, check, dump, report, help, version };

struct Options {
  Mode mode = Mode::chat;
  bool plain = false;                 // line mode even on a terminal
  bool trace = false;                 // line mode: say on standard error why Rufus answered so
  std::optional<uint32_t> seed;       // instead of the timer tick count
  int16_t delay = 90;                 // milliseconds per typed character
  std::string script = "snugchat.dat";  // or the one script named on the command line
  std::vector<std::string> logs;        // --report: the transcripts to read
  std::string transcript = "snugchat.log";  // not on the command line: tests point it elsewhere
  // Not on the command line: the script's bytes themselves, read instead of the file `script`, so
  // that tests and fuzzing run whole conversations without writing a file for each.
  std::optional<std::string> script_bytes;
};

struct ParseResult {
  std::optional<Options> options;  // none: a usage error
  std::string error;
};

ParseResult parse_options(int argc, char** argv);

extern const char* const usage_text;

}  // namespace snug::lifecycle
