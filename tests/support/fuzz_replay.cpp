/*
 * Drives the script loader, a whole conversation and the key decoder with arbitrary bytes and
 * collects every broken rule as a line of text. The loader and the conversation work on the one
 * program state behind state(), so their replays must not overlap. A load is checked, copied and
 * repeated to compare the two results. A conversation runs on the headless platform with
 * ConversationWatch as its observer, which checks the state and the screen after each answer. The
 * decoder needs neither: it gets its bytes and a clock that moves only when the input says so.
 */
#include "support/fuzz_replay.h"

#include <set>

#include "common/state.h"
#include "console/screen_chat_console.h"
#include "engine/chat.h"
#include "lifecycle/bar_scene.h"
#include "lifecycle/run_program.h"
#include "platform/headless_platform.h"
#include "platform/key_decoder.h"
#include "script/loader.h"

namespace snug::fuzzing {

namespace {

// ---- The script loader ----------------------------------------------------------------------

bool holds(const Text& text, char c) { return text.find(c) != Text::npos; }

// What every stored text must satisfy: the reader drops carriage returns and NUL bytes, so the
// only carriage return a text can hold is the one "*LF*" puts right after its line feed.
void check_stored(const Slot& slot, const char* what, Faults& faults) {
  // An empty slot is allowed, so callers can pass whole tables, including the places that were
  // never filled.
  if (!slot) return;
  const Text& text = slot->text;
  if (holds(text, '\0')) faults.push_back(std::string(what) + " holds a NUL byte");
  // In "a\n\rb" the carriage return at 2 follows the line feed at 1 and passes; in "a\rb" it
  // follows a letter and is a fault. The first one found ends the check, so a text is reported
  // once.
  for (size_t at = text.find('\r'); at != Text::npos; at = text.find('\r', at + 1))
    if (at == 0 || text[at - 1] != '\n') {
      faults.push_back(std::string(what) + " holds a carriage return of its own: " + text);
      return;
    }
}

// Phrases and aliases come out of quote trimming: no double quote survives it, and they are
// stored without marker expansion, so no line feed can be in them.
void check_trigger(const Text& text, const char* what, Faults& faults) {
  if (holds(text, '"')) faults.push_back(std::string(what) + " keeps a double quote: " + text);
  if (holds(text, '\n') || holds(text, '\r'))
    faults.push_back(std::string(what) + " holds a line feed or carriage return: " + text);
}

// Judges what the last load() left in the shared state. The capacities are lower limits here: a
// table may be larger, but not smaller.
void check_loaded_state(Faults& faults) {
  const State& s = state();
  if (s.rule_count < 0 || s.rule_count > rule_capacity)
    faults.push_back("rule_count out of range: " + std::to_string(s.rule_count));
  if (s.rules.size() < size_t(rule_capacity)) faults.push_back("the rule table shrank");
  if (s.nomatch.size() < size_t(nomatch_capacity)) faults.push_back("the fallback table shrank");
  if (s.greetings.size() < size_t(greeting_capacity)) faults.push_back("the greeting table shrank");
  // Index nomatch_count itself must exist, so a count of 5 needs at least 6 slots. A count of 0
  // asks for nothing.
  if (s.nomatch_count > 0 && s.nomatch.size() <= size_t(s.nomatch_count))
    faults.push_back("no fallback slot at index nomatch_count");
  for (const Slot& slot : s.greetings) check_stored(slot, "greeting", faults);
  for (const Slot& slot : s.nomatch) check_stored(slot, "fallback", faults);
  // The second bound keeps the loop inside the table even when rule_count has just been reported
  // as too large; a negative count skips the loop.
  for (int i = 0; i < s.rule_count && i < int(s.rules.size()); ++i) {
    const Rule& rule = s.rules[size_t(i)];
    check_trigger(rule.phrase.text, "phrase", faults);
    if (rule.context && rule.context->text.empty())
      faults.push_back("an empty context line was stored as a context");
    if (rule.context && holds(rule.context->text, '\n'))
      faults.push_back("a context holds a line feed");
    if (rule.alias.size() < size_t(alias_capacity)) faults.push_back("an alias table shrank");
    if (rule.response.size() < size_t(response_capacity))
      faults.push_back("a response table shrank");
    // check_stored accepts an empty slot, but check_trigger takes the text itself, so the slot has
    // to be tested before it is followed.
    for (const Slot& alias : rule.alias) {
      check_stored(alias, "alias", faults);
      if (alias) check_trigger(alias->text, "alias", faults);
    }
    for (const Slot& answer : rule.response) check_stored(answer, "answer", faults);
  }
}

// A copy of what one load produced. It is needed because the next load overwrites the shared
// state.
struct LoadedTables {
  std::vector<Rule> rules;
  int16_t rule_count;
  std::vector<Slot> greetings, nomatch;
  int16_t greeting_count, nomatch_count;
};

// Compares the whole tables, not just the first rule_count rules. The sizes are compared first,
// which keeps b[i] in range.
bool same_rules(const std::vector<Rule>& a, const std::vector<Rule>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].context != b[i].context || a[i].phrase != b[i].phrase || a[i].alias != b[i].alias ||
        a[i].response != b[i].response)
      return false;
  return true;
}

// The order matters: the reset clears what an earlier load left, the rule table gets its size
// before rules are read into it, and the greetings are taken before the rules because both come
// from the same reader, one after the other.
void load(std::string_view bytes) {
  reset_state();
  state().rules.resize(rule_capacity);
  script::ScriptReader reader{std::string(bytes)};
  script::load_greetings(reader);
  script::load_rules(reader);
}

// ---- The conversation -----------------------------------------------------------------------

// Watches the conversation: every answer used at most once, and the screen outside the two
// windows left as the bar scene drew it.
class ConversationWatch : public engine::ChatObserver {
 public:
  // Draws the scene once into a buffer of its own, which check_scene later uses as the reference.
  // The platform and the fault list are held by reference and must outlive the watch.
  ConversationWatch(platform::HeadlessPlatform& platform, Faults& faults)
      : platform_(platform), faults_(faults) {
    lifecycle::draw_bar_scene(scene_);
  }

  void rule_fired(int rule, const StoredText&) override {
    const State& s = state();
    // This test has to come first, since rule indexes both fired_ and the rule table below.
    if (rule < 0 || rule >= s.rule_count) {
      fault("a rule fired that was not loaded: " + std::to_string(rule));
      return;
    }
    // The count is raised before it is compared: with a response table of 3, the third firing
    // passes and the fourth is a fault.
    if (++fired_[rule] > int(s.rules[size_t(rule)].response.size()))
      fault("rule " + std::to_string(rule) + " answered more often than it has answers");
  }
  void fallback_used(int slot, const StoredText&) override {
    if (!fallbacks_used_.insert(slot).second)
      fault("fallback slot " + std::to_string(slot) + " was used twice");
  }
  void answered() override {
    ++answers;
    check_cursors();
    check_scene();
  }

  int answers = 0;

 private:
  void fault(std::string what) {
    // A fault that persists would be reported again after every answer, so the list stops growing
    // at 20.
    if (faults_.size() < 20) faults_.push_back(std::move(what));
  }

  void check_cursors() {
    const State& s = state();
    // Saved cursors count from 1 within their own window of 32 columns by 8 rows, not from the
    // corner of the screen.
    const auto inside = [](int x, int y) { return x >= 1 && x <= 32 && y >= 1 && y <= 8; };
    if (!inside(s.out_x, s.out_y)) fault("Rufus's saved cursor left his window");
    if (!inside(s.in_x, s.in_y)) fault("the user's saved cursor left the window");
    if (s.prev_line.size() > prev_line_keep) fault("prev_line outgrew its 299 characters");
    if (s.last_line.size() > last_line_keep) fault("last_line outgrew its 997 characters");
  }

  // Typing and editing stay inside their windows: every cell outside them is the bar scene's, and
  // between lines Rufus's eyes are open.
  void check_scene() {
    const platform::ScreenCells& cells = platform_.cells();
    const auto in_window = [](int column, int row, const platform::WindowEdges& w) {
      return column >= w.left && column <= w.right && row >= w.top && row <= w.bottom;
    };
    for (int row = 1; row <= platform::screen_rows; ++row)
      for (int column = 1; column <= platform::screen_columns; ++column) {
        // Both windows are left out because their text changes with the conversation. Everywhere
        // else the character and the attribute must both match.
        if (in_window(column, row, console::rufus_window) ||
            in_window(column, row, console::user_window))
          continue;
        const size_t at = platform::cell_offset(column, row);
        if (cells[at] != scene_[at] || cells[at + 1] != scene_[at + 1]) {
          fault("the cell at column " + std::to_string(column) + ", row " + std::to_string(row) +
                " outside the windows changed");
          // One shifted line would alter many cells and use up the 20 faults, so the first changed
          // cell ends the check.
          return;
        }
      }
  }

  platform::HeadlessPlatform& platform_;
  Faults& faults_;
  platform::ScreenCells scene_{};
  // Round brackets give rule_capacity zeros; curly ones would make a vector holding that single
  // number.
  std::vector<int> fired_ = std::vector<int>(rule_capacity);
  std::set<int> fallbacks_used_;
};

// ---- The key decoder ------------------------------------------------------------------------

bool is_extended_code(int code) {
  namespace k = platform::extended_key;
  // F1 to F10 have consecutive codes and are tested as a range. F11 and F12 lie outside it and are
  // listed below.
  if (code >= k::f1 && code < k::f1 + 10) return true;
  switch (code) {
    case k::back_tab: case k::home: case k::up: case k::page_up: case k::left: case k::right:
    case k::end: case k::down: case k::page_down: case k::insert: case k::del: case k::f11:
    case k::f12:
      return true;
    default:
      return false;
  }
}

}  // namespace

// The counts handed back are those of the first load; the second one serves only the comparison.
LoadOutcome replay_script_load(std::string_view bytes) {
  LoadOutcome outcome;
  load(bytes);
  check_loaded_state(outcome.faults);
  const State& s = state();
  outcome.rule_count = s.rule_count;
  outcome.greeting_count = s.greeting_count;
  outcome.nomatch_count = s.nomatch_count;

  // The shuffles start from the generator's fixed state, so a script loads the same every time.
  LoadedTables first{s.rules, s.rule_count, s.greetings, s.nomatch, s.greeting_count,
                     s.nomatch_count};
  // s refers to the live state, so from here on it shows the second load, while first still holds
  // the copy of the first.
  load(bytes);
  if (!same_rules(first.rules, s.rules) || first.rule_count != s.rule_count ||
      first.greetings != s.greetings || first.nomatch != s.nomatch ||
      first.greeting_count != s.greeting_count || first.nomatch_count != s.nomatch_count)
    outcome.faults.push_back("loading the same bytes twice gave different tables");
  return outcome;
}

ConversationInput split_conversation_input(std::string_view bytes) {
  ConversationInput input;
  const size_t nul = bytes.find('\0');
  input.script = std::string(bytes.substr(0, nul));
  // With no NUL, or a NUL as the very last byte, there is no settings byte, and the defaults
  // stand: no typing delay, hour 0, no keys.
  if (nul == std::string_view::npos || nul + 1 >= bytes.size()) return input;
  const uint8_t settings = uint8_t(bytes[nul + 1]);
  input.typing_delay = (settings & 1) != 0;
  // Five bits reach 31, hence the modulo. Settings 0x2B (43) turn the delay on and give 43 >> 1 =
  // 21 as the hour; 0x3E (62) leaves it off and gives 31, which wraps to 7.
  input.hour = ((settings >> 1) & 0x1F) % 24;
  // The cast keeps codes above 127 positive where char is signed; a byte 0xE1 must arrive as 225.
  for (char c : bytes.substr(nul + 2)) input.keys.push_back(uint8_t(c));
  return input;
}

// Runs the complete program once. It ends either with an exit status or with KeysExhausted, and
// the faults found by the watch go straight into the outcome.
ConversationOutcome replay_conversation(std::string_view bytes) {
  ConversationOutcome outcome;
  ConversationInput input = split_conversation_input(bytes);

  platform::HeadlessPlatform platform;
  platform.clock.time.hour = uint8_t(input.hour);
  platform.keys = std::move(input.keys);
  // The callback keeps a reference to the platform, so the platform is declared first and is
  // destroyed after the console.
  console::ScreenChatConsole io{platform, [&platform](int16_t closed) {
                                  lifecycle::blink(platform.cells(), closed);
                                }};
  lifecycle::Options options;
  options.script = "/nonexistent/snugchat.dat";  // never read: the bytes are given
  options.script_bytes = std::move(input.script);
  options.transcript = "/dev/null";
  // A fixed seed makes the same input give the same conversation, so that a fault can be replayed.
  options.seed = 1;
  options.delay = input.typing_delay ? 90 : 0;

  ConversationWatch watch(platform, outcome.faults);
  try {
    outcome.status = lifecycle::run_program(io, options, &watch);
  } catch (const platform::KeysExhausted&) {
    // Running out of keys is a normal end for arbitrary input, not a fault. The status then stays
    // at -1, which is why the check below leaves this case out.
    outcome.keys_ran_out = true;
  }
  outcome.answers = watch.answers;
  if (!outcome.keys_ran_out && outcome.status != 0)
    outcome.faults.push_back("the run ended with status " + std::to_string(outcome.status));
  if (!input.typing_delay && !platform.waits.empty())
    outcome.faults.push_back("a run without typing delay waited");
  return outcome;
}

// Feeds the bytes one by one and drains the decoder after each step, checking every code as it
// comes out. Time never runs backwards, and it moves only through 0xFE pairs and the final wait.
DecodeOutcome replay_key_decoder(std::string_view bytes) {
  DecodeOutcome outcome;
  platform::KeyDecoder decoder;
  int64_t now = 1'000'000;  // any steady clock; not starting at 0 keeps "time before" reachable
  size_t fed = 0;
  // Kept outside take_all so that a 0 and the code after it are still paired when they come out in
  // different calls.
  bool extended_next = false;
  const auto take_all = [&] {
    while (decoder.has_key()) {
      const int key = decoder.take_key();
      if (extended_next) {
        if (!is_extended_code(key))
          outcome.faults.push_back("0 was followed by " + std::to_string(key) +
                                   ", no extended key code");
        extended_next = false;
      } else if (key == 0) {
        extended_next = true;
      } else if (key < 1 || key > 255) {
        outcome.faults.push_back("a key code out of range: " + std::to_string(key));
      }
      outcome.keys.push_back(key);
    }
  };
  const auto check_timeout = [&] {
    const int wait = decoder.timeout(now);
    if (wait < -1 || wait > platform::KeyDecoder::escape_wait_ms)
      outcome.faults.push_back("timeout out of range: " + std::to_string(wait));
  };

  for (size_t i = 0; i < bytes.size(); ++i) {
    const uint8_t byte = uint8_t(bytes[i]);
    // The bytes 1B FE 32 41 feed Esc, let 50 ms pass and then feed 'A'. An 0xFE at the very end
    // has no partner and is fed as itself.
    if (byte == 0xFE && i + 1 < bytes.size() && bytes[i + 1] != '\0') {
      now += uint8_t(bytes[++i]);
      decoder.advance(now);
    } else {
      if (byte == 0xFE) ++i;  // 0xFE 0: the byte itself
      decoder.feed(byte, now);
      ++fed;
    }
    check_timeout();
    take_all();
  }
  // Once the Esc wait has passed with no more input, nothing is pending that time could release.
  now += platform::KeyDecoder::escape_wait_ms;
  decoder.advance(now);
  take_all();
  // A timeout of -1 means that the decoder waits for nothing.
  if (decoder.timeout(now) != -1) outcome.faults.push_back("a key stays pending after its wait");
  if (extended_next) outcome.faults.push_back("a 0 came without its extended code");
  // Each byte gives at most two codes: an extended key, or a pending Esc and the byte's own key.
  if (outcome.keys.size() > 2 * fed)
    outcome.faults.push_back(std::to_string(outcome.keys.size()) + " key codes from " +
                             std::to_string(fed) + " bytes");
  return outcome;
}

}  // namespace snug::fuzzing
