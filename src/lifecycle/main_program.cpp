#include "lifecycle/main_program.h"

#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "console/line_chat_console.h"
#include "lifecycle/options.h"
#include "lifecycle/run_program.h"
#include "platform/plain_platform.h"

namespace snug::lifecycle {

namespace {

int chat_in_line_mode(const Options& options) {
  platform::PlainPlatform platform;
  console::LineChatConsole io(platform, stdin, stdout);
  return run_program(io, options);
}

}  // namespace

int program_main(int argc, char** argv) {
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
    default:
      break;
  }
  return chat_in_line_mode(options);
}

}  // namespace snug::lifecycle
