// Runs the whole program on the headless stand-in: a script, the keys the user presses, and what
// came of it (exit status, the transcript's bytes, the screen).
#pragma once

#include <memory>
#include <string>

#include "console/screen_chat_console.h"
#include "lifecycle/bar_scene.h"
#include "lifecycle/run_program.h"
#include "platform/headless_platform.h"
#include "support/test_support.h"

namespace snug::testing {

struct HeadlessRun {
  TempDir dir;
  platform::HeadlessPlatform platform;
  console::ScreenChatConsole io{platform, [this](int16_t closed) {
                                  lifecycle::blink(platform.cells(), closed);
                                }};
  lifecycle::Options options;
  int status = -1;
  bool keys_ran_out = false;

  HeadlessRun() {
    options.script = (dir / "snugchat.dat").string();
    options.transcript = (dir / "snugchat.log").string();
    options.seed = 1;
    options.delay = 0;
  }
  void set_script(const std::string& bytes) { write_file(dir / "snugchat.dat", bytes); }
  // Queues each line followed by Enter.
  void type_lines(std::initializer_list<std::string> lines) {
    for (const auto& line : lines) platform.type(line + "\r");
  }
  int run(engine::ChatObserver* observer = nullptr) {
    try {
      status = lifecycle::run_program(io, options, observer);
    } catch (const platform::KeysExhausted&) {
      keys_ran_out = true;
    }
    return status;
  }
  std::string transcript() const { return read_file(dir / "snugchat.log"); }
  // The transcript without its header: the records only, line feeds without carriage returns.
  std::string records() const;
};

}  // namespace snug::testing
