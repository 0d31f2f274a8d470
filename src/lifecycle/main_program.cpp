#include "lifecycle/main_program.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>

#include "authoring/chat_trace.h"
#include "common/transcript.h"
#include "common/write_fully.h"
#include "authoring/script_check.h"
#include "authoring/script_dump.h"
#include "authoring/transcript_report.h"
#include "console/line_chat_console.h"
#include "console/screen_chat_console.h"
#include "lifecycle/bar_scene.h"
#include "lifecycle/options.h"
#include "lifecycle/run_program.h"
#include "platform/plain_platform.h"
#include "platform/standard_descriptors.h"
#include "platform/terminal_capabilities.h"
#include "platform/system_clock.h"
#include "platform/terminal_platform.h"

namespace snug::lifecycle {

namespace {

int chat_in_line_mode(const Options& options) {
  platform::PlainPlatform platform;
  platform.catch_ending_signals();
  console::LineChatConsole io(platform, stdin, stdout);
  // The trace goes to standard error, apart from Rufus's lines on standard output.
  authoring::ChatTrace trace(std::cerr);
  return run_program(io, options, options.trace ? &trace : nullptr);
}

// The bar scene on the terminal. Returns nothing when there is no usable terminal.
std::optional<int> chat_on_terminal(const Options& options) {
  std::string error;
  auto terminal = platform::open_terminal_platform(error);
  if (!terminal) return std::nullopt;
  console::ScreenChatConsole io(*terminal, [&terminal](int16_t closed) {
    blink(terminal->cells(), closed);
  });
  const int status = run_program(io, options);
  terminal->restore();
  return status;
}

int run_mode(int argc, char** argv) {
  const ParseResult parsed = parse_options(argc, argv);
  if (!parsed.options) {
    std::cerr << "snugchat: " << parsed.error << "\nTry 'snugchat --help' for more information.\n";
    return 2;
  }
  const Options& options = *parsed.options;
  switch (options.mode) {
    case Mode::help:
      std::cout << usage_text;
      return 0;
    case Mode::version:
      std::cout << "snugchat " SNUGCHAT_VERSION "\n";
      return 0;
    case Mode::check:
      return authoring::run_check(options.script, {goodbye_line, close_bar_line}, std::cout,
                                  std::cerr);
    case Mode::dump:
      // "*timeofday*" reads the clock as start-up would now.
      return authoring::run_dump(options.script, platform::system_local_time().time.hour, std::cout,
                                 std::cerr);
    case Mode::report:
      return authoring::run_report(options.script, options.logs, {goodbye_line, close_bar_line},
                                   std::cout, std::cerr);
    default:
      break;
  }
  // The trace writes to standard error, which would run across the bar: it implies line mode.
  // A terminal that cannot place its cursor (TERM=dumb) cannot show the bar either.
  if (!options.plain && !options.trace && isatty(STDIN_FILENO) && isatty(STDOUT_FILENO) &&
      platform::terminal_addresses_cursor(std::getenv("TERM")))
    if (const auto status = chat_on_terminal(options)) return *status;
  return chat_in_line_mode(options);
}

}  // namespace

int program_main(int argc, char** argv) {
  // Before anything is opened: nothing the program opens may take the place of a closed standard
  // descriptor.
  platform::open_standard_descriptors();
  platform::ignore_broken_pipes();
  int status = 70;
  // Anything unforeseen still unwinds through the terminal's restore before it is reported.
  try {
    status = run_mode(argc, argv);
  } catch (const std::exception& failure) {
    std::cerr << "snugchat: " << failure.what() << "\n";
  }
  // The screen is restored by now, so the user reads this below it.
  if (const auto report = take_transcript_loss_report()) write_fully(STDERR_FILENO, *report + "\n");
  return status;
}

}  // namespace snug::lifecycle
