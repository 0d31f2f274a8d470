// Speed of the conversation's work: loading a script at full capacity, and one exchange at full
// capacity (every rule tried, the answer's markers filled, the analysis, the typing into the
// screen cells at no delay, the transcript records). Google Benchmark prints the figures.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "common/state.h"
#include "common/transcript.h"
#include "console/screen_chat_console.h"
#include "engine/chat.h"
#include "full_script.h"
#include "lifecycle/bar_scene.h"
#include "platform/headless_platform.h"
#include "script/loader.h"

namespace snug::bench {
namespace {

std::filesystem::path bench_dir() {
  static const std::filesystem::path dir = [] {
    auto path = std::filesystem::temp_directory_path() / "snugchat-bench";
    std::filesystem::create_directories(path);
    return path;
  }();
  return dir;
}

std::filesystem::path script_file(size_t line_length) {
  const auto path = bench_dir() / ("full-" + std::to_string(line_length) + ".dat");
  if (!std::filesystem::exists(path)) {
    std::ofstream out(path, std::ios::binary);
    out << full_capacity_script(line_length);
  }
  return path;
}

void load_script(const std::filesystem::path& path) {
  State& s = state();
  s.rules.resize(rule_capacity);
  auto reader = script::ScriptReader::open(path.string());
  if (!reader) throw std::runtime_error("cannot read " + path.string());
  script::load_greetings(*reader);
  script::load_rules(*reader);
}

// Start-up's loading: the file read, the greetings, the rules and fallbacks with their markers
// and shuffles. Resetting the tables between runs is not timed.
void BM_LoadFullScript(benchmark::State& bench) {
  const auto path = script_file(size_t(bench.range(0)));
  for (auto _ : bench) {
    bench.PauseTiming();
    reset_state();
    bench.ResumeTiming();
    load_script(path);
    benchmark::DoNotOptimize(state().rule_count);
  }
  if (state().rule_count != 300) bench.SkipWithError("the script did not load 300 rules");
  bench.SetLabel("line length " + std::to_string(bench.range(0)));
}
BENCHMARK(BM_LoadFullScript)->Arg(200)->Arg(997)->Unit(benchmark::kMillisecond);

// The screen console, except that the user's line arrives whole, as if just typed: the editor's
// work is spread over the user's typing and is not part of answering.
class GivenLineConsole : public console::ScreenChatConsole {
 public:
  struct Done {};
  GivenLineConsole(platform::HeadlessPlatform& platform, std::string line)
      : ScreenChatConsole(platform, [&platform](int16_t closed) {
          lifecycle::blink(platform.cells(), closed);
        }),
        line_(std::move(line)) {}
  void read_line(Text& input_line) override {
    if (lines_left == 0) throw Done{};
    --lines_left;
    input_line = line_;
  }
  int lines_left = 0;

 private:
  std::string line_;
};

// Puts the used answer back after each exchange, and the previous line back as it was, so that
// every exchange of a run does the same work.
class Refill : public engine::ChatObserver {
 public:
  void rule_fired(int rule, const StoredText&) override {
    fired_rule = rule;
    answer = state().rules[size_t(rule)].response[response_capacity - 1];
  }
  void fallback_used(int, const StoredText&) override { fallbacks = true; }
  void answered() override {
    State& s = state();
    if (fired_rule >= 0) s.rules[size_t(fired_rule)].response[response_capacity - 1] = answer;
    s.last_line = previous_line;
  }
  int fired_rule = -1;
  bool fallbacks = false;
  Slot answer;
  Text previous_line = "A pint of the usual, then, and a seat by the fire.";
};

constexpr int exchanges_per_run = 100;

void BM_Exchange(benchmark::State& bench) {
  const size_t user_length = size_t(bench.range(0));
  reset_state();
  load_script(script_file(200));
  state().greeting_count = 0;  // no greeting: only exchanges are measured
  std::string error;
  const auto transcript = bench_dir() / "exchange.log";
  if (!open_transcript(transcript.string(), error)) bench.SkipWithError(error.c_str());

  platform::HeadlessPlatform platform;
  lifecycle::draw_bar_scene(platform.cells());
  GivenLineConsole io(platform, user_line_for_last_rule(user_length));
  Refill refill;
  state().type_delay = 0;
  for (auto _ : bench) {
    io.lines_left = exchanges_per_run;
    try {
      engine::chat(io, &refill);
    } catch (const GivenLineConsole::Done&) {
    }
  }
  close_transcript();
  std::filesystem::remove(transcript);
  if (refill.fired_rule != 299 || refill.fallbacks)
    bench.SkipWithError("the exchange did not fire the last rule");
  // Seconds per exchange, printed with its SI prefix (38.8u is 38.8 microseconds).
  bench.counters["per_exchange"] = benchmark::Counter(
      double(exchanges_per_run),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  bench.SetLabel(std::to_string(user_length) + "-character line, 300 rules x 11 triggers");
}
BENCHMARK(BM_Exchange)->Arg(40)->Arg(998)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace snug::bench

BENCHMARK_MAIN();
