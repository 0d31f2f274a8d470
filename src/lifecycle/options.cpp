/*
 * Turns the argument words into an Options value, or into the message for the first error met. One
 * pass over the words sets the flags and values and collects the words that are no option. What
 * those words mean depends on the final mode, so they are sorted into transcripts or a script name
 * only after the pass.
 */
#include "lifecycle/options.h"

#include <charconv>
#include <string_view>

namespace snug::lifecycle {

// The defaults named here, 90 ms, snugchat.dat and snugchat.log, repeat the initialisers in
// Options; change them together.
const char* const usage_text =
    "Usage: snugchat [OPTION]... [FILE]\n"
    "Chat with Rufus the barman, from the conversation script FILE (snugchat.dat in the\n"
    "current folder when none is named). Every run appends a transcript to snugchat.log in\n"
    "the current folder.\n"
    "\n"
    "  --plain          line mode: read lines from standard input, write Rufus's lines to\n"
    "                   standard output (also whenever either is not a terminal)\n"
    "  --seed N         seed the random generator with N (a reproducible greeting)\n"
    "  --delay MS       milliseconds per typed character (default 90; 0 types at once)\n"
    "  --trace          tell on standard error which rule or fallback answered (line mode)\n"
    "  --check          report suspicious places in the script instead of chatting\n"
    "  --dump           show the loaded tables of the script instead of chatting\n"
    "  --report LOG...  replay transcripts (snugchat.log) through the script and report the\n"
    "                   lines no rule answered, the rules that fired and those never used\n"
    "  --script FILE    the script, for --report (or any mode) instead of FILE\n"
    "  -h, --help       show this help and exit\n"
    "  --version        show the version and exit\n";

namespace {

// Accepts the text only when the whole of it is a number that fits the type. "12x" fails because
// parsing ends before the x, "32768" overflows an int16_t, and an empty text, a leading space or a
// "+" matches nothing.
template <typename Number>
bool parse_number(std::string_view text, Number& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc{} && end == text.data() + text.size();
}

}  // namespace

ParseResult parse_options(int argc, char** argv) {
  Options options;
  // These views point into argv, so they are copied into strings before they leave in the result.
  std::optional<std::string_view> named_script;
  std::vector<std::string_view> named;  // the words that are no option: a script, or logs
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    const bool has_value = i + 1 < argc;
    if (!arg.starts_with("-")) {
      named.push_back(arg);
    } else if (arg == "--script") {
      if (!has_value) return {std::nullopt, "--script needs a file name"};
      if (named_script)
        return {std::nullopt, "more than one script named: '" + std::string(*named_script) +
                                  "' and '" + std::string(argv[i + 1]) + "'"};
      // The next word is the name whatever it looks like, so a script whose name starts with a
      // dash can be given this way.
      named_script = argv[++i];
    } else if (arg == "--report") {
      // A later mode option replaces an earlier one: "--check --dump" dumps.
      options.mode = Mode::report;
    } else if (arg == "--plain") {
      options.plain = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--help" || arg == "-h") {
      options.mode = Mode::help;
    } else if (arg == "--version") {
      options.mode = Mode::version;
    } else if (arg == "--seed") {
      uint32_t seed = 0;
      if (!has_value || !parse_number(argv[i + 1], seed))
        return {std::nullopt, "--seed needs a whole number from 0 to 4294967295"};
      options.seed = seed;
      ++i;
    } else if (arg == "--delay") {
      int16_t delay = 0;
      // The signed type lets "-5" parse, so the sign needs its own test; the unsigned seed above
      // already rejects it.
      if (!has_value || !parse_number(argv[i + 1], delay) || delay < 0)
        return {std::nullopt, "--delay needs a number of milliseconds from 0 to 32767"};
      options.delay = delay;
      ++i;
    } else if (arg == "--check") {
      options.mode = Mode::check;
    } else if (arg == "--dump") {
      options.mode = Mode::dump;
    } else {
      return {std::nullopt, "unknown option '" + std::string(arg) + "'"};
    }
  }
  if (options.mode == Mode::report) {
    // The words after --report are transcripts; the script is named with --script.
    if (named.empty()) return {std::nullopt, "--report needs at least one transcript (LOG)"};
    options.logs.assign(named.begin(), named.end());
    // Emptied so that the loop below does not take the transcripts for script names.
    named.clear();
  }
  // A script may be named once, by --script or by a bare word; a second name is an error even if
  // it is the same.
  for (std::string_view name : named) {
    if (named_script)
      return {std::nullopt, "more than one script named: '" + std::string(*named_script) +
                                "' and '" + std::string(name) + "'"};
    named_script = name;
  }
  if (named_script) options.script = *named_script;
  return {options, {}};
}

}  // namespace snug::lifecycle
