/*
 * Runs the conversation's loader on the global state, moves the filled tables out into a
 * LoadedScript and answers questions about that copy without going back to the global state.
 * Loading resets that state before and after, so whatever it held earlier is lost. The order
 * helpers list triggers from the phrase on, but fallbacks and answers from the highest slot down,
 * and the summary counts through them.
 */
#include "authoring/loaded_script.h"

#include <utility>

#include "script/script_reader.h"

namespace snug::authoring {

namespace {

// Attaches the observer for one load and detaches it on every way out, so that a later load, or
// a conversation, does not report to an observer that is gone.
struct ObserverAttached {
  explicit ObserverAttached(script::LoadObserver* observer) { script::set_load_observer(observer); }
  // Detaching leaves no observer at all, not the one set before, so attachments must not nest.
  ~ObserverAttached() { script::set_load_observer(nullptr); }
};

}  // namespace

LoadedScript load_script(script::ScriptReader& reader, int hour, script::LoadObserver* observer) {
  reset_state();
  State& s = state();
  s.rules.resize(rule_capacity);
  // Set after the reset, which would wipe it, and before loading, which puts the time of day into
  // the lines.
  s.clock_time.hour = uint8_t(hour);
  {
    ObserverAttached attached(observer);
    script::load_greetings(reader);
    script::load_rules(reader);
  }
  LoadedScript loaded{std::move(s.rules), s.rule_count,         std::move(s.greetings),
                      s.greeting_count,   std::move(s.nomatch), s.nomatch_count};
  // The moves above took the tables but left the counts standing; the reset clears both together.
  reset_state();
  return loaded;
}

LoadedScript load_script(const std::string& bytes, int hour, script::LoadObserver* observer) {
  script::ScriptReader reader(bytes);
  return load_script(reader, hour, observer);
}

// The pointers lead into the rule itself, so they last only as long as it does; callers may
// compare one with &rule.phrase to tell phrase from alias.
std::vector<const StoredText*> triggers_of(const Rule& rule) {
  std::vector<const StoredText*> triggers{&rule.phrase};
  for (const Slot& alias : rule.alias)
    if (alias) triggers.push_back(&*alias);
  return triggers;
}

std::vector<int> fallback_order(const LoadedScript& loaded) {
  std::vector<int> order;
  int top = loaded.nomatch_count;
  // The count itself is the first index tried: a count of 2 gives 2, 1, 0. With 4 slots a count of
  // 4 starts at 3, and with no slots the order is empty.
  if (top >= int(loaded.nomatch.size())) top = int(loaded.nomatch.size()) - 1;
  for (int k = top; k >= 0; --k) order.push_back(k);
  return order;
}

std::vector<int> answer_order(const Rule& rule) {
  std::vector<int> order;
  for (int k = int(rule.response.size()) - 1; k >= 0; --k)
    if (rule.response[size_t(k)]) order.push_back(k);
  return order;
}

std::vector<Text> spoken_texts(const LoadedScript& loaded, const std::vector<bool>& can_fire) {
  std::vector<Text> texts;
  for (int k = 0; k < loaded.greeting_count && k < int(loaded.greetings.size()); ++k)
    if (const Slot& g = loaded.greetings[size_t(k)]) texts.push_back(g->text);
  if (texts.empty()) texts.push_back("");  // nothing said yet at the first exchange
  for (int k : fallback_order(loaded))
    if (const Slot& f = loaded.nomatch[size_t(k)]) texts.push_back(f->text);
  for (int k = 0; k < loaded.rule_count; ++k) {
    // A rule beyond the end of can_fire counts as able to fire, so an empty vector takes in every
    // rule.
    if (size_t(k) < can_fire.size() && !can_fire[size_t(k)]) continue;
    for (const Slot& answer : loaded.rules[size_t(k)].response)
      if (answer) texts.push_back(answer->text);
  }
  return texts;
}

ScriptSummary summarise(const LoadedScript& loaded) {
  ScriptSummary s;
  for (int k = 0; k < loaded.greeting_count && k < int(loaded.greetings.size()); ++k)
    if (loaded.greetings[size_t(k)]) ++s.greetings;
  for (int k : fallback_order(loaded))
    if (loaded.nomatch[size_t(k)]) ++s.fallbacks;
  s.rules = loaded.rule_count;
  for (int k = 0; k < loaded.rule_count; ++k) {
    const Rule& rule = loaded.rules[size_t(k)];
    s.aliases += int(triggers_of(rule).size()) - 1;
    s.answers += int(answer_order(rule).size());
  }
  return s;
}

}  // namespace snug::authoring
