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

// Records every line the loader reads, with the rule and counted list it belongs to.
class LoadRecorder : public script::LoadObserver {
 public:
  std::vector<ReadLine> lines;
  bool rule_limit = false;

  void line_read(const script::ScriptLine& line, Role role) override {
    switch (role) {
      case Role::context:
        ++rule_;
        count_line_ = 0;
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
    // A comment line keeps only its ";": no unit reads further, and a script of many long
    // comments would otherwise be held twice over.
    script::ScriptLine kept =
        is_comment(role, line.text) ? script::ScriptLine{Text(1, ';'), line.number, 0} : line;
    lines.push_back({std::move(kept), role, in_rule ? rule_ : -1, counted ? count_line_ : 0});
  }
  void rule_limit_reached(int) override { rule_limit = true; }

 private:
  int rule_ = -1;
  int count_line_ = 0;
  bool in_answers_ = false;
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

ScriptWalk::ScriptWalk(const std::string& script_bytes, const CheckSettings& check_settings)
    : bytes(script_bytes), settings(check_settings), words(check_settings.words) {
  // The hour only changes the words "*timeofday*" becomes; the shuffles and the layout are the
  // same at every hour, so the first load speaks for all three about the layout.
  LoadRecorder recorder;
  for (int hour : {8, 14, 20})
    loads.push_back(load_script(bytes, hour, loads.empty() ? &recorder : nullptr));
  lines = std::move(recorder.lines);
  rule_limit = recorder.rule_limit;
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t n = size_t(lines[i].line.number);
    if (n >= line_index_.size()) line_index_.resize(n + 1, -1);
    line_index_[n] = int(i);
  }
  work_out_liveness();
  shifts = find_reading_shifts(*this);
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
    for (const LoadedScript& load : loads) {
      const std::vector<Text> texts = spoken_texts(load, can_fire);
      said.insert(said.end(), texts.begin(), texts.end());
    }
    for (size_t k = 0; k < rules; ++k) {
      const Rule& rule = first.rules[k];
      if (!can_fire[k] || !rule.context) continue;
      const bool fits = std::any_of(said.begin(), said.end(), [&](const Text& line) {
        return engine::context_matches(rule.context->text, line.substr(0, prev_line_keep));
      });
      if (!fits) {
        can_fire[k] = false;
        context_unreachable[k] = true;
        changed = true;
      }
    }
  }
}

const ReadLine* ScriptWalk::read_at(int line_number) const {
  if (line_number <= 0 || size_t(line_number) >= line_index_.size()) return nullptr;
  const int i = line_index_[size_t(line_number)];
  return i < 0 ? nullptr : &lines[size_t(i)];
}

const ReadingShift* ScriptWalk::shift_at(int line_number) const {
  for (const ReadingShift& shift : shifts)
    if (line_number >= shift.first_line && line_number <= shift.last_line) return &shift;
  return nullptr;
}

}  // namespace snug::authoring
