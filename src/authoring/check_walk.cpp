#include "authoring/check_walk.h"

#include <algorithm>

#include "authoring/reading_shifts.h"
#include "authoring/script_check.h"
#include "engine/rule_matching.h"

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
  // same at every hour, so the first load speaks for all three about the layout. Of the other
  // two only what Rufus can say is kept.
  LoadRecorder recorder;
  std::vector<SaidTexts> said_per_load;
  for (int hour : {8, 14, 20}) {
    script::ScriptReader reader = source.reader();
    LoadedScript load = load_script(reader, hour, said_per_load.empty() ? &recorder : nullptr);
    SaidTexts texts;
    for (Text& text : spoken_texts(load, std::vector<bool>(size_t(load.rule_count), false)))
      texts.opening.push_back(text.substr(0, prev_line_keep));
    for (int k = 0; k < load.rule_count; ++k) {
      texts.answers.emplace_back();
      for (const Slot& answer : load.rules[size_t(k)].response)
        if (answer) texts.answers.back().push_back(answer->text.substr(0, prev_line_keep));
    }
    said_per_load.push_back(std::move(texts));
    if (said_per_load.size() == 1) first_load = std::move(load);
  }
  lines = std::move(recorder.lines);
  last_read = recorder.last_read;
  rule_last_lines = std::move(recorder.rule_last_lines);
  rule_limit = recorder.rule_limit;
  work_out_liveness(said_per_load);
  shifts = find_reading_shifts(*this);
}

void ScriptWalk::work_out_liveness(const std::vector<SaidTexts>& said_per_load) {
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
    for (const SaidTexts& texts : said_per_load) {
      said.insert(said.end(), texts.opening.begin(), texts.opening.end());
      for (size_t k = 0; k < texts.answers.size(); ++k)
        if (k >= can_fire.size() || can_fire[k])
          said.insert(said.end(), texts.answers[k].begin(), texts.answers[k].end());
    }
    for (size_t k = 0; k < rules; ++k) {
      const Rule& rule = first.rules[k];
      if (!can_fire[k] || !rule.context) continue;
      const bool fits = std::any_of(said.begin(), said.end(), [&](const Text& line) {
        return engine::context_matches(rule.context->text, line);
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
  return {from, to};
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
