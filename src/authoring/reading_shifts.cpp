#include "authoring/reading_shifts.h"

#include <algorithm>

#include "authoring/readable_text.h"
#include "engine/rule_matching.h"

namespace snug::authoring {

namespace {

// A rule as the loader laid it out over the lines.
struct RuleLayout {
  const ReadLine* context = nullptr;
  const ReadLine* phrase = nullptr;
  const ReadLine* count = nullptr;  // none when the file ended before it
  int last_line = 0;
  bool after_comment = false;  // comment lines stand right before its context line
  bool after_answer = false;   // the line before its context line is another rule's last answer
};

bool is_digits_only(const Text& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

class ShiftFinder {
 public:
  explicit ShiftFinder(const ScriptWalk& walk) : walk_(walk) { lay_out_rules(); }

  std::vector<ReadingShift> find();

 private:
  void lay_out_rules();
  bool fits_a_said_line(const Text& context) const {
    return std::any_of(walk_.said.begin(), walk_.said.end(), [&](const Text* line) {
      return engine::context_matches(context, *line);
    });
  }
  // The rule reads as its author plainly meant it: a trigger in capitals, a count that is a
  // number, and no context or one that a line Rufus says fits.
  bool read_as_meant(const RuleLayout& rule) const {
    if (!rule.count || !has_count_digits(rule.count->line.text)) return false;
    if (has_small_letters(rule.phrase->line.text)) return false;
    const Text& context = rule.context->line.text;
    return context.empty() || fits_a_said_line(context);
  }
  // What the rules from `first` on are read as, up to the first read as meant; fills the shift.
  void extend(ReadingShift& shift, size_t first);
  bool section_between(int after, int before) const {
    const std::span<const ReadLine> between = walk_.lines_in(after + 1, before - 1);
    return std::any_of(between.begin(), between.end(),
                       [](const ReadLine& read) { return read.role == Role::nomatch_header; });
  }
  // The cause of a shift that begins at this rule, if one does.
  std::optional<std::string> cause_at_rule(const RuleLayout& rule) const;

  const ScriptWalk& walk_;
  std::vector<RuleLayout> rules_;
};

void ShiftFinder::lay_out_rules() {
  for (const ReadLine& read : walk_.lines) {
    if (read.role == Role::context) {
      RuleLayout rule;
      rule.context = &read;
      rule.after_comment = read.after_comment;
      rule.after_answer = read.after_answer;
      rule.last_line = walk_.rule_last_lines[size_t(read.rule)];
      rules_.push_back(rule);
    }
    if (read.rule >= 0 && !rules_.empty()) {
      RuleLayout& rule = rules_.back();
      if (read.role == Role::phrase) rule.phrase = &read;
      if (read.role == Role::answer_count) rule.count = &read;
    }
  }
  // A rule cut short before its phrase has nothing to judge.
  std::erase_if(rules_, [](const RuleLayout& r) { return r.phrase == nullptr; });
}

std::optional<std::string> ShiftFinder::cause_at_rule(const RuleLayout& rule) const {
  const Text& context = rule.context->line.text;
  const Text& phrase = rule.phrase->line.text;
  if (context.empty()) {
    // An extra empty line: the second becomes the phrase, the real phrase the count line.
    if (phrase.empty() && rule.count && !has_count_digits(rule.count->line.text))
      return "an extra empty line where a rule starts: line " +
             std::to_string(rule.phrase->line.number) +
             " is read as the rule's phrase, the empty trigger, and " +
             quoted(without_line_feed(rule.count->line.text)) + " at line " +
             std::to_string(rule.count->line.number) + " as its count line, which counts 0";
    return std::nullopt;
  }
  if (fits_a_said_line(context)) return std::nullopt;
  // The empty context line is missing: the phrase is read as the context, and the first alias
  // or the count as the phrase.
  if (!has_small_letters(context) && (phrase.starts_with("*ALIAS* ") || is_digits_only(phrase))) {
    const std::string read_as = quoted(context) +
                                " is read as the rule's context line, not its "
                                "phrase, and " +
                                quoted(phrase) + " at line " +
                                std::to_string(rule.phrase->line.number) + " as its phrase";
    if (rule.after_comment)
      return "a comment line before a rule without an empty line: " + read_as +
             "; put an empty line after the comment";
    return "no empty line before this rule: " + read_as;
  }
  // One answer more than the count: it is read as the context of a rule whose phrase is the
  // empty line that was meant as the next rule's context.
  if (rule.after_answer && phrase.empty())
    return quoted(context) +
           " is read as the context line of a rule, with the empty line after it as the phrase: "
           "does the count of the rule before count one answer too few?";
  return std::nullopt;
}

void ShiftFinder::extend(ReadingShift& shift, size_t first) {
  size_t k = first;
  for (; k < rules_.size(); ++k) {
    if (k > first && read_as_meant(rules_[k])) break;
    if (k > first && section_between(shift.last_line, rules_[k].context->line.number))
      break;  // a fallback section put the reading back in step
    ++shift.rules;
    shift.last_line = rules_[k].last_line;
    if (!rules_[k].count) shift.cut_short = true;
  }
}

std::vector<ReadingShift> ShiftFinder::find() {
  std::vector<ReadingShift> shifts;
  const auto covered = [&](int line) { return !shifts.empty() && line <= shifts.back().last_line; };
  size_t next_rule = 0;
  for (const ReadLine& read : walk_.lines) {
    const int n = read.line.number;
    while (next_rule < rules_.size() && rules_[next_rule].context->line.number < n) ++next_rule;
    if (covered(n)) continue;

    // A count line without a number counts 0; the lines meant for its list become rules.
    const bool count_role = read.role == Role::greeting_count || read.role == Role::nomatch_count ||
                            read.role == Role::answer_count;
    if (count_role && !has_count_digits(read.line.text)) {
      if (next_rule >= rules_.size() || rules_[next_rule].context->line.number != n + 1) continue;
      ReadingShift shift{n, n, "", "", 0, false};
      const bool greetings = read.role == Role::greeting_count;
      const bool fallbacks = read.role == Role::nomatch_count;
      const Text& text = read.line.text;
      if (fallbacks && !text.empty() && text[0] == ';')
        shift.cause =
            "a comment line right after \"NOMATCH\" is read as the fallback count and counts 0: "
            "no fallback answer is loaded";
      else
        shift.cause = "count line " + quoted(without_line_feed(text)) +
                      " holds no number and counts 0: " +
                      (greetings   ? "no greeting is loaded"
                       : fallbacks ? "no fallback answer is loaded"
                                   : "the rule has no answers and never fires");
      shift.question = "was line " + std::to_string(n + 1) + " meant as " +
                       (greetings   ? "a greeting"
                        : fallbacks ? "a fallback answer"
                                    : "an answer") +
                       "?";
      extend(shift, next_rule);
      shifts.push_back(shift);
      continue;
    }
    if (read.role == Role::context && next_rule < rules_.size() &&
        rules_[next_rule].context == &read) {
      if (const auto cause = cause_at_rule(rules_[next_rule])) {
        ReadingShift shift{n, n, *cause, "", 0, false};
        extend(shift, next_rule);
        shifts.push_back(shift);
      }
    }
    // An empty line read as one answer more than there are: the next rule's context line is
    // then read as a phrase... shown at the next rule, whose context is the real phrase.
    if (read.role == Role::answer && read.line.text.empty() && next_rule < rules_.size()) {
      const RuleLayout& rule = rules_[next_rule];
      if (rule.context->line.number == n + 1 && !rule.context->line.text.empty() &&
          !has_small_letters(rule.context->line.text) &&
          !fits_a_said_line(rule.context->line.text)) {
        ReadingShift shift{n, n, "", "", 0, false};
        shift.cause = "this empty line is read as an answer, so " +
                      quoted(rule.context->line.text) + " at line " + std::to_string(n + 1) +
                      " is read as the context line of a rule: does the count at line " +
                      std::to_string(read.count_line) + " count one answer too many?";
        extend(shift, next_rule);
        shifts.push_back(shift);
      }
    }
  }
  return shifts;
}

}  // namespace

std::vector<ReadingShift> find_reading_shifts(const ScriptWalk& walk) {
  return ShiftFinder(walk).find();
}

}  // namespace snug::authoring
