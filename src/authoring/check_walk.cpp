#include "authoring/check_walk.h"

#include <algorithm>

#include "authoring/marker_words.h"
#include "authoring/reading_shifts.h"
#include "authoring/script_check.h"
#include "engine/rule_matching.h"
#include "script/count_line.h"

namespace snug::authoring {

namespace {

bool is_comment(Role role, const Text& text) {
  switch (role) {
    case Role::greeting_comment:
    case Role::body_comment:
    case Role::phrase_comment:
    case Role::empty_slot:
      return true;
    case Role::ignored_attribute:
      return !text.empty() && text[0] == ';';
    default:
      return false;
  }
}

// Fallback sections may follow one another without end, each filling the slots of the one before,
// so of their lines only those a unit tells of are kept: a fallback answer with a slip of a
// marker, a count that is no number or counts too many, and one header of each run of sections
// (all that is asked of headers is whether one stands between two lines).
bool kept_in_sections(Role role, const Text& text, const std::vector<ReadLine>& kept) {
  switch (role) {
    case Role::fallback:
      return !marker_slips(text).empty();
    case Role::nomatch_count:
      return !has_count_digits(text) || script::parse_count(text) > nomatch_capacity - 1;
    case Role::nomatch_header:
      return kept.empty() || kept.back().role != Role::nomatch_header;
    default:
      return true;
  }
}

// Records the lines the loader reads, with the rule and counted list each belongs to; of comment
// lines only what the checks need (see ReadLine), so a script of many comments costs nothing.
class LoadRecorder : public script::LoadObserver {
 public:
  std::vector<ReadLine> lines;
  ScriptWalk::LastRead last_read;
  std::vector<int> rule_last_lines;
  bool rule_limit = false;

  void line_read(const script::ScriptLine& line, Role role) override {
    switch (role) {
      case Role::context:
        ++rule_;
        count_line_ = 0;
        rule_last_lines.push_back(line.number);
        break;
      case Role::greeting_count:
      case Role::nomatch_count:
      case Role::answer_count:
        count_line_ = line.number;
        break;
      case Role::nomatch_header:
        count_line_ = 0;
        break;
      default:
        break;
    }
    const bool in_rule = role == Role::context || role == Role::phrase_comment ||
                         role == Role::phrase || role == Role::alias ||
                         role == Role::ignored_attribute || role == Role::answer_count ||
                         ((role == Role::answer || role == Role::empty_slot) && in_answers_);
    if (role == Role::answer_count) in_answers_ = true;
    if (role == Role::context || role == Role::nomatch_header || role == Role::greeting_count)
      in_answers_ = false;
    const bool counted = role == Role::greeting || role == Role::fallback || role == Role::answer ||
                         role == Role::empty_slot;
    const int rule = in_rule ? rule_ : -1;
    if (rule >= 0) rule_last_lines[size_t(rule)] = line.number;
    const bool after_comment = last_role_ == Role::body_comment;
    const bool after_answer = before_rule_role_ == Role::answer;
    last_role_ = role;
    if (role != Role::body_comment) before_rule_role_ = role;
    last_read = {line.number, role};
    // A comment line is kept only where a unit tells of it: among a rule's answers (its slot),
    // or read as a fallback count; and then only its ";".
    const bool comment = is_comment(role, line.text);
    if (comment && !(role == Role::empty_slot && rule >= 0)) return;
    if (!kept_in_sections(role, line.text, lines)) return;
    const bool comment_count = role == Role::nomatch_count && !line.text.empty() && line.text[0] == ';';
    script::ScriptLine kept = comment || comment_count
                                  ? script::ScriptLine{Text(1, ';'), line.number, 0}
                                  : line;
    lines.push_back({std::move(kept), role, rule, counted ? count_line_ : 0,
                     role == Role::context && after_comment, role == Role::context && after_answer});
  }
  void rule_limit_reached(int) override { rule_limit = true; }

 private:
  int rule_ = -1;
  int count_line_ = 0;
  bool in_answers_ = false;
  std::optional<Role> last_role_;
  std::optional<Role> before_rule_role_;  // the last role other than a comment before a rule
};

}  // namespace

bool has_small_letters(const Text& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

bool always_found(const Text& trigger) {
  return std::all_of(trigger.begin(), trigger.end(), [](char c) { return c == ' '; });
}

bool has_count_digits(std::string_view line) {
  size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || (line[i] >= '\t' && line[i] <= '\r'))) ++i;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  return i < line.size() && line[i] >= '0' && line[i] <= '9';
}

std::string without_line_feed(const Text& text) {
  return (!text.empty() && text.back() == '\n') ? text.substr(0, text.size() - 1) : text;
}

std::string plural(int n, const char* one, const char* many) {
  return std::to_string(n) + " " + (n == 1 ? one : many);
}

ScriptWalk::ScriptWalk(const ScriptSource& script_source, const CheckSettings& check_settings)
    : source(script_source), settings(check_settings), words(check_settings.words) {
  // The hour only changes the words "*timeofday*" becomes; the shuffles and the layout are the
  // same at every hour, so the morning's load speaks for all three about the layout. Of the
  // evening's and the afternoon's only what Rufus can say is kept: they are loaded first, one at
  // a time, so that no two loads are ever held at once.
  LoadRecorder recorder;
  for (int hour : {20, 14, 8}) {
    const bool morning = hour == 8;
    script::ScriptReader reader = source.reader();
    LoadedScript load = load_script(reader, hour, morning ? &recorder : nullptr);
    keep_said_texts(load);
    if (morning) first_load = std::move(load);
  }
  lines = std::move(recorder.lines);
  last_read = recorder.last_read;
  rule_last_lines = std::move(recorder.rule_last_lines);
  rule_limit = recorder.rule_limit;
  work_out_liveness();
  shifts = find_reading_shifts(*this);
}

void ScriptWalk::keep_said_texts(const LoadedScript& load) {
  // The loads differ only in the words "*timeofday*" became, and their texts stand in the same
  // order: a text is kept unless the first load kept the same at its place.
  const auto add = [](std::vector<Text>& kept, size_t first_kept, size_t place, const Text& text) {
    Text said = text.substr(0, prev_line_keep);
    if (first_kept == 0 || place >= first_kept || kept[place] != said) kept.push_back(std::move(said));
  };
  const bool first = said_texts_.answers.empty() && said_texts_.opening.empty();
  const size_t opening_kept = first ? 0 : said_texts_.opening.size();
  const std::vector<Text> opening =
      spoken_texts(load, std::vector<bool>(size_t(load.rule_count), false));
  for (size_t i = 0; i < opening.size(); ++i) add(said_texts_.opening, opening_kept, i, opening[i]);
  if (said_texts_.answers.size() < size_t(load.rule_count))
    said_texts_.answers.resize(size_t(load.rule_count));
  for (int k = 0; k < load.rule_count; ++k) {
    std::vector<Text>& kept = said_texts_.answers[size_t(k)];
    const size_t answers_kept = first ? 0 : kept.size();
    size_t place = 0;
    for (const Slot& answer : load.rules[size_t(k)].response)
      if (answer) add(kept, answers_kept, place++, answer->text);
  }
}

void ScriptWalk::work_out_liveness() {
  const LoadedScript& first = loaded();
  const size_t rules = size_t(first.rule_count);
  has_live_trigger.assign(rules, false);
  for (size_t k = 0; k < rules; ++k) {
    const Rule& rule = first.rules[k];
    for (const StoredText* trigger : triggers_of(rule))
      if (!has_small_letters(trigger->text)) has_live_trigger[k] = true;
    if (!rule.response[0]) has_live_trigger[k] = false;
  }
  // A context must fit a line Rufus can say; a rule that never fires says nothing, so dropping it
  // can leave another rule's context unreachable: repeat until nothing changes.
  can_fire = has_live_trigger;
  context_unreachable.assign(rules, false);
  for (bool changed = true; changed;) {
    changed = false;
    said.clear();
    for (const Text& text : said_texts_.opening) said.push_back(&text);
    for (size_t k = 0; k < said_texts_.answers.size(); ++k)
      if (k >= can_fire.size() || can_fire[k])
        for (const Text& text : said_texts_.answers[k]) said.push_back(&text);
    for (size_t k = 0; k < rules; ++k) {
      const Rule& rule = first.rules[k];
      if (!can_fire[k] || !rule.context) continue;
      const bool fits = std::any_of(said.begin(), said.end(), [&](const Text* line) {
        return engine::context_matches(rule.context->text, *line);
      });
      if (!fits) {
        can_fire[k] = false;
        context_unreachable[k] = true;
        changed = true;
      }
    }
  }
}

std::span<const ReadLine> ScriptWalk::lines_in(int first, int last) const {
  const auto by_number = [](const ReadLine& read, int n) { return read.line.number < n; };
  const auto from = std::lower_bound(lines.begin(), lines.end(), first, by_number);
  const auto to = std::lower_bound(from, lines.end(), last + 1, by_number);
  // From a pointer and a size: the web build's library has no span from two iterators.
  return std::span<const ReadLine>(lines.data(), lines.size())
      .subspan(size_t(from - lines.begin()), size_t(to - from));
}

const ReadLine* ScriptWalk::read_at(int line_number) const {
  const std::span<const ReadLine> at = lines_in(line_number, line_number);
  return at.empty() ? nullptr : &at.front();
}

const ReadingShift* ScriptWalk::shift_at(int line_number) const {
  // In line order and not overlapping: the last shift starting at or before the line.
  const auto after = std::upper_bound(
      shifts.begin(), shifts.end(), line_number,
      [](int n, const ReadingShift& shift) { return n < shift.first_line; });
  if (after == shifts.begin()) return nullptr;
  const ReadingShift& shift = *std::prev(after);
  return line_number <= shift.last_line ? &shift : nullptr;
}

}  // namespace snug::authoring
