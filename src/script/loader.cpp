#include "script/loader.h"

#include <algorithm>
#include <utility>

#include "common/random_index.h"
#include "common/state.h"
#include "script/count_line.h"
#include "script/load_markers.h"
#include "script/quote_trim.h"

namespace snug::script {

namespace {

LoadObserver* observer = nullptr;
using Role = LoadObserver::Role;

void note(const ScriptLine& line, Role role) {
  if (observer) observer->line_read(line, role);
}

bool is_comment(const Text& text) { return !text.empty() && text[0] == ';'; }

// A declared count larger than the table's capacity is honoured: the table grows to hold it,
// so a long list is read by position and nothing overflows.
void make_room(std::vector<Slot>& table, int16_t count) {
  if (count > 0 && size_t(count) > table.size()) table.resize(size_t(count));
}

// One line of a counted list (greetings, fallbacks, answers): a comment leaves its slot empty,
// anything else is expanded and stored.
void load_counted_line(ScriptReader& script_file, Slot& slot, Role role) {
  ScriptLine line = script_file.next_text_line();
  if (is_comment(line.text)) {
    note(line, Role::empty_slot);
    slot.reset();
    return;
  }
  note(line, role);
  expand_load_markers(line.text, state().clock_time.hour);
  slot = StoredText{std::move(line.text), line.number};
}

void swap_slots(std::vector<Slot>& table, int32_t a, int32_t b) {
  std::swap(table[size_t(a)], table[size_t(b)]);
}

void load_fallback_section(ScriptReader& script_file) {
  State& s = state();
  const ScriptLine count_line = script_file.next_line();
  note(count_line, Role::nomatch_count);
  s.nomatch_count = parse_count(count_line.text);
  const int16_t count = s.nomatch_count;
  if (count >= 0 && size_t(count) + 1 > s.nomatch.size()) s.nomatch.resize(size_t(count) + 1);
  for (int k = 0; k < count; ++k) load_counted_line(script_file, s.nomatch[size_t(k)], Role::fallback);
  // The number of swaps is drawn even for a count of zero or less, which then makes no swap. The
  // product alone would not do: for a count of -6 or less the draw plus 5 can be negative too,
  // and the product positive, with every slot index drawn below 0.
  // Within the 100 lines a section may hold the draw is over the count: at most 10,400 swaps. Over
  // a longer list that would grow with the square of its length (a billion swaps for 32,767 lines,
  // half a minute of loading), so there it is drawn over 100: 5 to 104 swaps per line, and loading
  // stays linear in the script's length.
  const int32_t drawn = random_index(std::min<int32_t>(count, nomatch_capacity - 1));
  const int32_t swaps = count > 0 ? (drawn + 5) * count : 0;
  for (int32_t i = 0; i < swaps; ++i) {
    const int32_t a = random_index(count);
    const int32_t b = random_index(count);
    swap_slots(s.nomatch, a, b);
  }
}

void load_rule(ScriptReader& script_file, Rule& rule, const ScriptLine& context_line) {
  rule.line = context_line.number;
  if (!context_line.text.empty()) rule.context = StoredText{context_line.text, context_line.number};

  ScriptLine phrase = script_file.next_text_line();
  while (is_comment(phrase.text)) {
    note(phrase, Role::phrase_comment);
    phrase = script_file.next_text_line();
  }
  note(phrase, Role::phrase);
  trim_quotes(phrase.text);
  rule.phrase = StoredText{std::move(phrase.text), phrase.number};

  size_t alias_index = 0;
  ScriptLine attribute = script_file.next_text_line();
  while (!attribute.text.empty() && (attribute.text[0] == ';' || attribute.text[0] == '*')) {
    if (attribute.text.starts_with("*ALIAS* ")) {
      note(attribute, Role::alias);
      Text alias = attribute.text.substr(8);
      trim_quotes(alias);
      if (alias_index >= rule.alias.size()) rule.alias.resize(alias_index + 1);
      rule.alias[alias_index++] = StoredText{std::move(alias), attribute.number};
    } else {
      note(attribute, Role::ignored_attribute);
    }
    attribute = script_file.next_text_line();
  }
  note(attribute, Role::answer_count);
  const int16_t count = parse_count(attribute.text);
  make_room(rule.response, count);
  for (int k = 0; k < count; ++k)
    load_counted_line(script_file, rule.response[size_t(k)], Role::answer);
  for (int32_t i = 0; i < 5 * int32_t(count); ++i) {
    const int32_t a = random_index(count);
    const int32_t b = random_index(count);
    swap_slots(rule.response, a, b);
  }
}

}  // namespace

void set_load_observer(LoadObserver* o) { observer = o; }

void load_greetings(ScriptReader& script_file) {
  State& s = state();
  try {
    ScriptLine line = script_file.next_line();
    while (is_comment(line.text)) {
      note(line, Role::greeting_comment);
      line = script_file.next_line();
    }
    note(line, Role::greeting_count);
    s.greeting_count = parse_count(line.text);
    make_room(s.greetings, s.greeting_count);
    for (int k = 0; k < s.greeting_count; ++k)
      load_counted_line(script_file, s.greetings[size_t(k)], Role::greeting);
  } catch (const EndOfScript&) {
    // The file ended early: what was stored stays, the declared count stands.
  }
}

void load_rules(ScriptReader& script_file) {
  State& s = state();
  s.rule_count = 0;
  if (s.rules.size() < size_t(rule_capacity)) s.rules.resize(rule_capacity);
  try {
    for (;;) {
      ScriptLine line = script_file.next_line();
      while (is_comment(line.text)) {
        note(line, Role::body_comment);
        line = script_file.next_line();
      }
      line.text.pop_back();
      if (line.text == "NOMATCH") {
        note(line, Role::nomatch_header);
        load_fallback_section(script_file);
        continue;
      }
      note(line, Role::context);
      load_rule(script_file, s.rules[size_t(s.rule_count)], line);
      if (++s.rule_count > rule_capacity - 1) {
        if (observer) observer->rule_limit_reached(line.number);
        return;
      }
    }
  } catch (const EndOfScript&) {
    // A rule cut short is not counted; a fallback section cut short is not shuffled.
  }
}

}  // namespace snug::script
