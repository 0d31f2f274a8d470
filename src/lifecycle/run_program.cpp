/*
 * Takes one conversation from an empty state to its exit status. Start-up makes room for the
 * rules, opens the script and the transcript, loads the script, draws the bar and hands over to
 * the chat engine. The endings throw ProgramExit instead of calling exit, so destructors run on
 * the way out, and run_program turns it into a status.
 */
#include "lifecycle/run_program.h"

#include <new>
#include <optional>
#include <utility>

#include "common/program_exit.h"
#include "common/random_index.h"
#include "common/state.h"
#include "common/transcript.h"
#include "lifecycle/bar_scene.h"
#include "script/loader.h"

namespace snug::lifecycle {

namespace {

[[noreturn]] void restore_screen_and_exit(console::ChatConsole& io) {
  io.restore_screen();
  throw ProgramExit{0};
}

[[noreturn]] void goodbye(console::ChatConsole& io) {
  engine::say(io, goodbye_line);
  restore_screen_and_exit(io);
}

[[noreturn]] void close_bar(console::ChatConsole& io) {
  engine::say(io, close_bar_line);
  restore_screen_and_exit(io);
}

[[noreturn]] void out_of_memory(console::ChatConsole& io) {
  io.print_console(out_of_memory_message);
  throw ProgramExit{0};
}

// Closes the transcript on every way out of run_program.
struct TranscriptGuard {
  // Runs during unwinding too, so exceptions other than ProgramExit also close the transcript on
  // their way to the caller.
  ~TranscriptGuard() { close_transcript(); }
};

void start_up_and_chat(console::ChatConsole& io, const Options& options,
                       engine::ChatObserver* observer) {
  State& s = state();
  try {
    // Takes the room for all rules before anything is shown, so a shortage here is reported before
    // the loading message.
    s.rules.resize(rule_capacity);
  } catch (const std::bad_alloc&) {
    out_of_memory(io);
  }
  io.prepare();
  io.print_stdout(loading_message);

  // While the script is opened and read, signals are acted on between blocks: a slow or endless
  // file (a FIFO, say) never keeps Ctrl-C waiting.
  platform::Platform& machine = io.platform();
  std::string reason;
  auto script_file =
      options.script_bytes
          ? std::optional<script::ScriptReader>(std::in_place, *options.script_bytes)
          : script::ScriptReader::open(options.script, reason, [&machine](int fd) {
              // With a descriptor, wait until it has data; a negative one leaves nothing to wait
              // for, so only pending signals are handled.
              if (fd >= 0)
                machine.wait_readable(fd);
              else
                machine.honour_signals();
            });
  if (!script_file) {
    io.print_stdout(open_failure_message);
    throw ProgramExit{0};
  }
  s.bot_name = "RUFUS";
  std::string error;
  // Not fatal: the user is told and the chat goes on without a transcript.
  if (!open_transcript(options.transcript, error))
    io.platform().notice("snugchat: no transcript will be kept: " + error);

  const platform::LocalTime now = io.platform().now();
  s.clock_time = now.time;
  s.date = now.date;
  write_transcript_header(s.date, s.clock_time);

  try {
    script::load_greetings(*script_file);
    script::load_rules(*script_file);
  } catch (const std::bad_alloc&) {
    out_of_memory(io);
  }
  // Ends the reader now; otherwise it would live until the conversation is over.
  script_file.reset();

  // A console without a screen gives null here and gets no picture.
  if (platform::ScreenCells* cells = io.screen()) draw_bar_scene(*cells);
  // Seeded only now: the shuffles made while loading are the same on every run of a script.
  seed_random(options.seed ? *options.seed : (io.platform().ticks() & 0xFFFFu));
  s.type_delay = options.delay;
  s.out_x = s.out_y = 1;
  s.in_x = s.in_y = 1;

  if (engine::chat(io, observer) == engine::Ending::goodbye) goodbye(io);
  close_bar(io);
}

}  // namespace

int run_program(console::ChatConsole& io, const Options& options, engine::ChatObserver* observer) {
  // Clears what an earlier run in the same process left behind.
  reset_state();
  TranscriptGuard guard;
  try {
    start_up_and_chat(io, options, observer);
  } catch (const ProgramExit& ending) {
    return ending.status;
  }
  return 0;
}

}  // namespace snug::lifecycle
