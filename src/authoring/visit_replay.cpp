#include "authoring/visit_replay.h"

#include <algorithm>
#include <array>

#include "console/chat_console.h"
#include "engine/chat.h"
#include "engine/render_line.h"
#include "platform/platform.h"
#include "script/loader.h"

namespace snug::authoring {

namespace {

// The part of the day an hour falls in, as "*timeofday*" tells it: morning, afternoon, evening.
int part_of_day(int hour) { return hour < 12 ? 0 : hour < 18 ? 1 : 2; }
constexpr std::array<int, 3> hour_of_part = {8, 14, 20};

// The replay's machine: no screen, no keys, no waits, and a clock that stands at the visit's
// start, which is all the transcript records of the time ("*TIME*" gives it).
class ReplayPlatform : public platform::Platform {
 public:
  platform::ScreenCells& cells() override { return cells_; }
  uint16_t crt_port() const override { return platform::crt_port_colour; }
  void present(int, int) override {}
  int read_key() override { return 13; }  // never asked: the recorded lines are handed over
  void wait_ms(unsigned) override {}
  void beep() override {}
  platform::LocalTime now() override { return clock; }
  uint32_t ticks() override { return 0; }
  void notice(const std::string&) override {}

  platform::LocalTime clock;

 private:
  platform::ScreenCells cells_{};
};

// Rufus's lines go nowhere: the replay keeps the last one to compare it with the record.
class ReplayConsole : public console::ChatConsole {
 public:
  explicit ReplayConsole(platform::Platform& platform) : platform_(platform) {}
  void prepare() override {}
  void print_stdout(const Text&) override {}
  void print_console(const Text&) override {}
  platform::ScreenCells* screen() override { return nullptr; }
  void say(const Text& line, const console::RenderStep& render) override {
    last_said = render(line);
  }
  void read_line(Text&) override {}  // the recorded lines are handed to each exchange
  void restore_screen() override {}
  platform::Platform& platform() override { return platform_; }

  Text last_said;

 private:
  platform::Platform& platform_;
};

// Each "*TIME*" gives the time of the line's saying, which the transcript does not record (only
// the visit's start): times are compared as "##:##".
Text without_times(const Text& line) {
  Text out = line;
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  for (size_t i = 0; i + 5 <= out.size(); ++i)
    if (digit(out[i]) && digit(out[i + 1]) && out[i + 2] == ':' && digit(out[i + 3]) &&
        digit(out[i + 4]))
      out.replace(i, 5, "##:##");
  return out;
}

bool same_line(const Text& a, const Text& b) {
  return a == b || without_times(a) == without_times(b);
}

}  // namespace

struct VisitReplayer::Impl : engine::ChatObserver {
  std::string script;
  std::vector<Text> endings;
  std::array<std::optional<State>, 3> loads;
  int current_part = -1;
  std::vector<int> used_rules;  // whose answers the current visit took
  bool used_fallbacks = false;
  ReplayPlatform platform;
  ReplayConsole io{platform};
  ReplayedLine* current = nullptr;

  const State& load(int part) {
    if (!loads[size_t(part)]) {
      reset_state();
      State& s = state();
      s.rules.resize(rule_capacity);
      s.clock_time.hour = uint8_t(hour_of_part[size_t(part)]);
      script::ScriptReader reader(script);
      script::load_greetings(reader);
      script::load_rules(reader);
      s.clock_time = {};
      loads[size_t(part)] = std::move(s);
      reset_state();
      current_part = -1;
    }
    return *loads[size_t(part)];
  }

  // The tables and buffers as loaded. Only what the last visit used up is put back, since a
  // visit touches few of the 300 rules and copying them all for each visit would cost most of
  // the replay's time.
  void begin_visit(int part) {
    const State& loaded = load(part);
    State& s = state();
    if (part != current_part) {
      s = loaded;
      current_part = part;
    } else {
      for (int k : used_rules) s.rules[size_t(k)] = loaded.rules[size_t(k)];
      if (used_fallbacks) {
        s.nomatch = loaded.nomatch;
        s.nomatch_top = loaded.nomatch_top;
      }
      s.work_line.clear();
      s.user_line.clear();
      s.prev_line.clear();
      s.last_line.clear();
      s.keyword.clear();
      s.object.clear();
      s.last_object.clear();
    }
    used_rules.clear();
    used_fallbacks = false;
  }

  void rule_fired(int rule, const StoredText&) override {
    used_rules.push_back(rule);
    current->rule = rule;
    // The highest filled slot is the one about to be said.
    const std::vector<Slot>& answers = state().rules[size_t(rule)].response;
    for (auto slot = answers.rbegin(); slot != answers.rend(); ++slot)
      if (*slot) {
        current->answer_line = (*slot)->line;
        break;
      }
  }
  void fallback_used(int slot, const StoredText& answer) override {
    used_fallbacks = true;
    current->fallback_slot = slot;
    current->answer_line = answer.line;
  }
  void answered() override {}
  void bar_closing() override { current->bar_closed = true; }

  // The opening: the greeting slot whose line, said now, is the recorded one.
  bool open_with(const Text& recorded) {
    State& s = state();
    const auto read_clock = [this] { return platform.clock.time; };
    for (int k = 0; k < s.greeting_count && k < int(s.greetings.size()); ++k) {
      const Slot& greeting = s.greetings[size_t(k)];
      if (!greeting) continue;
      // Rendering a candidate must leave no trace in the buffers it writes.
      const Text prev_line = s.prev_line, last_line = s.last_line, work_line = s.work_line,
                 object = s.object, last_object = s.last_object;
      const ClockTime clock_time = s.clock_time;
      const Text shown = engine::render_line(greeting->text, read_clock);
      s.prev_line = prev_line;
      s.last_line = last_line;
      s.work_line = work_line;
      s.object = object;
      s.last_object = last_object;
      s.clock_time = clock_time;
      if (same_line(shown, recorded)) {
        engine::say(io, greeting->text);
        return true;
      }
    }
    // Not one of this script's greetings: open with the recorded line itself, which is what
    // the patron heard and what the first context test saw.
    engine::say(io, recorded);
    return false;
  }
};

VisitReplayer::VisitReplayer(std::string script, std::vector<Text> ending_lines)
    : impl_(std::make_unique<Impl>()) {
  impl_->script = std::move(script);
  impl_->endings = std::move(ending_lines);
}

VisitReplayer::~VisitReplayer() = default;

const State& VisitReplayer::loaded(int hour) { return impl_->load(part_of_day(hour)); }

ReplayedVisit VisitReplayer::replay(const Visit& visit) {
  Impl& r = *impl_;
  r.begin_visit(part_of_day(visit.time.hour));
  r.platform.clock.time = visit.time;
  r.platform.clock.date = visit.date;
  State& s = state();
  s.clock_time = visit.time;
  s.date = visit.date;

  ReplayedVisit result;
  const std::vector<LogRecord>& records = visit.records;
  const auto is_ending = [&](const Text& text) {
    return std::find(r.endings.begin(), r.endings.end(), text) != r.endings.end();
  };
  size_t i = 0;
  // The opening greeting, unless the script had none and the visit's first line of Rufus's is
  // already an ending.
  if (!records.empty() && records[0].speaker == LogRecord::Speaker::rufus &&
      !is_ending(records[0].text)) {
    result.greeting_found = r.open_with(records[0].text);
    if (!result.greeting_found) result.differs_at = records[0].line;
    i = 1;
  }
  const auto differs = [&](int line) {
    if (!result.differs_at) result.differs_at = line;
  };
  for (; i < records.size(); ++i) {
    const LogRecord& record = records[i];
    if (record.speaker == LogRecord::Speaker::rufus) {
      // Only the goodbye line stands after the last answer without a line of the patron's.
      if (!is_ending(record.text)) differs(record.line);
      continue;
    }
    Text typed = record.text;
    if (!typed.empty() && typed.back() == ' ') typed.pop_back();  // the space chat appended
    ReplayedLine line{typed, record.line};
    r.current = &line;
    r.io.last_said.clear();
    const auto ending = engine::exchange(r.io, typed, &r);
    r.current = nullptr;
    if (ending == engine::Ending::goodbye) break;  // an exit word is never recorded
    const bool answer_recorded =
        i + 1 < records.size() && records[i + 1].speaker == LogRecord::Speaker::rufus;
    const Text replayed = line.bar_closed && r.endings.size() > 1 ? r.endings[1] : r.io.last_said;
    if (!answer_recorded || !same_line(records[i + 1].text, replayed))
      differs(answer_recorded ? records[i + 1].line : record.line);
    if (answer_recorded) ++i;
    result.lines.push_back(std::move(line));
  }
  return result;
}

}  // namespace snug::authoring
