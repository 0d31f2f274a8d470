#include "authoring/script_check.h"

#include <algorithm>
#include <ostream>

#include "authoring/loaded_script.h"
#include "authoring/marker_words.h"
#include "authoring/readable_text.h"
#include "authoring/script_bytes.h"
#include "engine/rule_matching.h"
#include "platform/cp437.h"
#include "script/count_line.h"

namespace snug::authoring {

namespace {

using Role = script::LoadObserver::Role;

constexpr int fallback_capacity = nomatch_capacity - 1;  // the last slot only ends the search
constexpr size_t line_capacity = 997;                    // characters before the line feed

// Everything the loader reported, in the order it read the lines.
struct ReadLine {
  script::ScriptLine line;
  Role role;
};

class LoadRecorder : public script::LoadObserver {
 public:
  std::vector<ReadLine> lines;
  bool rule_limit = false;
  void line_read(const script::ScriptLine& line, Role role) override {
    lines.push_back({line, role});
  }
  void rule_limit_reached(int) override { rule_limit = true; }
};

bool has_small_letters(const Text& text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// A trigger found in every line: the empty text, or spaces only (every line ends with a space).
bool always_found(const Text& trigger) {
  return std::all_of(trigger.begin(), trigger.end(), [](char c) { return c == ' '; });
}

// The count line holds a number where parse_count looks for one.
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

// Quotes a file name for a shell command line when it needs it.
std::string shell_word(const std::string& name) {
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '/' || c == '_' || c == '-' || c == '+';
  });
  if (plain && !name.empty()) return name;
  std::string out = "'";
  for (char c : name) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

class Checker {
 public:
  Checker(const std::string& bytes, const CheckSettings& settings)
      : bytes_(bytes), settings_(settings) {}

  CheckReport run();

 private:
  void warn(int line, std::string message) { warnings_.push_back({line, std::move(message)}); }

  // What the loader made of each line, in reading order.
  void check_reading();
  void check_count(const ReadLine& read, const char* list, int capacity);
  void check_spoken_line(const ReadLine& read);
  void check_empty_slot(const ReadLine& read);
  void check_context_line(const ReadLine& read);
  void check_attribute(const ReadLine& read);

  // What the loaded tables can and cannot do in a conversation.
  void check_triggers();
  void check_reachable_contexts();
  void check_shadowed_rules();
  void check_rule_limit();

  // How the file is written.
  void check_bytes();
  void check_lines();

  bool rule_can_fire(int k) const { return alive_[size_t(k)]; }

  const std::string& bytes_;
  const CheckSettings& settings_;
  LoadRecorder recorder_;
  std::vector<LoadedScript> loads_;  // one for each part of the day: the texts differ by hour
  std::vector<bool> alive_;          // per counted rule: it can fire at some point of a run
  std::vector<Warning> warnings_;

  // While walking the lines: which counted list the loader is in, and the rule being read.
  enum class List { none, greetings, fallbacks, answers } list_ = List::none;
  int rule_index_ = -1;
  int aliases_in_rule_ = 0;
  int answer_count_line_ = 0;
  // A count line without a number counted 0, so the lines meant for its list are read as the body.
  struct ZeroCount {
    int line;
    const char* meant;
  };
  std::optional<ZeroCount> zero_count_;
};

CheckReport Checker::run() {
  // The hour only changes the words "*timeofday*" becomes; the shuffles and the layout are the
  // same at every hour, so the first load speaks for all three about the layout.
  for (int hour : {8, 14, 20})
    loads_.push_back(load_script(bytes_, hour, loads_.empty() ? &recorder_ : nullptr));
  const LoadedScript& loaded = loads_.front();
  alive_.assign(size_t(loaded.rule_count), true);

  check_bytes();  // first: a wrong encoding explains the warnings that follow on the same line
  check_reading();
  check_triggers();
  check_reachable_contexts();
  check_shadowed_rules();
  check_rule_limit();
  check_lines();

  std::stable_sort(warnings_.begin(), warnings_.end(),
                   [](const Warning& a, const Warning& b) { return a.line < b.line; });
  CheckReport report;
  report.warnings = std::move(warnings_);
  report.summary = summarise(loaded);
  return report;
}

void Checker::check_reading() {
  bool saw_fallback_section = false;
  for (const ReadLine& read : recorder_.lines) {
    const Text& text = read.line.text;
    const int n = read.line.number;
    if (zero_count_ && read.role != Role::body_comment) {
      if (read.role == Role::context)
        warn(n,
             "this line starts a new rule, as its context line, because the count line at line " +
                 std::to_string(zero_count_->line) + " counted 0; was it meant as " +
                 zero_count_->meant + "?");
      zero_count_.reset();
    }
    switch (read.role) {
      case Role::greeting_count:
        list_ = List::greetings;
        check_count(read, "greetings", greeting_capacity);
        break;
      case Role::nomatch_header:
        saw_fallback_section = true;
        list_ = List::none;
        break;
      case Role::nomatch_count:
        list_ = List::fallbacks;
        if (!text.empty() && text[0] == ';') {
          warn(n,
               "a comment line right after \"NOMATCH\" is read as the fallback count and counts "
               "0: no fallback answer is loaded, and the lines after it are read as rules");
          zero_count_ = ZeroCount{n, "a fallback answer"};
        } else {
          check_count(read, "fallback answers", fallback_capacity);
        }
        break;
      case Role::context:
        check_context_line(read);
        break;
      case Role::alias:
        if (++aliases_in_rule_ == alias_capacity + 1)
          warn(n, "more than " + std::to_string(alias_capacity) + " aliases in one rule");
        break;
      case Role::ignored_attribute:
        check_attribute(read);
        break;
      case Role::answer_count:
        list_ = List::answers;
        answer_count_line_ = n;
        check_count(read, "answers", response_capacity);
        break;
      case Role::greeting:
      case Role::fallback:
      case Role::answer:
        check_spoken_line(read);
        break;
      case Role::empty_slot:
        check_empty_slot(read);
        break;
      case Role::greeting_comment:
      case Role::body_comment:
      case Role::phrase_comment:
      case Role::phrase:
        break;
    }
  }
  if (!saw_fallback_section)
    warn(0, "no \"NOMATCH\" section: the first line that no rule answers closes the bar");
}

void Checker::check_count(const ReadLine& read, const char* list, int capacity) {
  const int n = read.line.number;
  const std::string shown = quoted(without_line_feed(read.line.text));
  if (!has_count_digits(read.line.text)) {
    const char* meant = list_ == List::greetings   ? "a greeting"
                        : list_ == List::fallbacks ? "a fallback answer"
                                                   : "an answer";
    std::string outcome = list_ == List::greetings   ? "no greeting is loaded"
                          : list_ == List::fallbacks ? "no fallback answer is loaded"
                                                     : "the rule has no answers and never fires";
    warn(n, "count line " + shown + " holds no number and counts 0: " + outcome +
                ", and the lines after it are read as rules");
    zero_count_ = ZeroCount{n, meant};
    return;
  }
  const int count = script::parse_count(read.line.text);
  if (count > capacity)
    warn(n, "declares " + std::to_string(count) + " " + list + ", more than the " +
                std::to_string(capacity) + " a script may hold");
  else if (list_ == List::answers && count <= 0)
    warn(n, "the rule declares no answers and never fires");
}

void Checker::check_spoken_line(const ReadLine& read) {
  const Text& text = read.line.text;
  if (read.role == Role::answer && text.starts_with("*ALIAS* ")) {
    warn(read.line.number, "an alias line read as an answer: does the count at line " +
                               std::to_string(answer_count_line_) + " count too many?");
    return;
  }
  for (const MarkerSlip& slip : marker_slips(text)) {
    if (slip.alias_keyword)
      warn(read.line.number, quoted(slip.word) +
                                 " is shown as written: it makes an alias only on "
                                 "a line between a rule's phrase and its count");
    else
      warn(read.line.number, quoted(slip.word) +
                                 " is no marker and is shown as written; did you "
                                 "mean " +
                                 slip.suggestion + "?");
  }
}

void Checker::check_empty_slot(const ReadLine& read) {
  if (list_ != List::answers || rule_index_ < 0) return;
  // Comments among greetings and fallback answers only leave a slot that is skipped; among a
  // rule's answers the slot can end the rule, since a rule is used up once its slot 0 is empty.
  const LoadedScript& loaded = loads_.front();
  const Rule& rule = loaded.rules[size_t(rule_index_)];
  std::string message = "a comment line among the answers of the rule at line " +
                        std::to_string(rule.line) + " takes an answer slot and leaves it empty";
  if (!rule.response[0])
    message += "; the shuffle puts an empty slot first, so the rule never fires";
  else
    message +=
        "; a change elsewhere in the script can shuffle it into slot 0, and then the rule "
        "never fires";
  warn(read.line.number, message);
}

void Checker::check_context_line(const ReadLine& read) {
  ++rule_index_;
  aliases_in_rule_ = 0;
  list_ = List::none;
  const Text& text = read.line.text;
  Text trimmed = text;
  std::erase_if(trimmed, [](char c) { return c == ' ' || c == '\t'; });
  if (equals_ignoring_case(trimmed, "NOMATCH"))
    warn(read.line.number, quoted(text) +
                               " is read as the context line of a rule, not as a fallback section: "
                               "only \"NOMATCH\" in capitals, alone on its line, opens one");
}

void Checker::check_attribute(const ReadLine& read) {
  const Text& text = read.line.text;
  if (text.empty() || text[0] != '*') return;  // a comment
  if (starts_with_ignoring_case(text, "*ALIAS*"))
    warn(read.line.number, quoted(text) +
                               " is ignored: an alias line begins with \"*ALIAS* \", in "
                               "capitals and with one space");
  else
    warn(read.line.number, quoted(text) + " is ignored: the only attribute line is \"*ALIAS* \"");
}

void Checker::check_triggers() {
  const LoadedScript& loaded = loads_.front();
  for (int k = 0; k < loaded.rule_count; ++k) {
    const Rule& rule = loaded.rules[size_t(k)];
    bool any_live = false;
    for (const StoredText* trigger : triggers_of(rule)) {
      if (has_small_letters(trigger->text)) {
        warn(trigger->line, "the trigger " + quoted(trigger->text) +
                                " holds small letters and never fires: the user's line is "
                                "searched in capitals");
        continue;
      }
      any_live = true;
      if (always_found(trigger->text) && !rule.context)
        warn(trigger->line, "the trigger " + quoted(trigger->text) +
                                " is found in every line: the rule answers everything, and the "
                                "rules after it answer only once it is used up");
    }
    if (!any_live || !rule.response[0]) alive_[size_t(k)] = false;
  }
}

void Checker::check_reachable_contexts() {
  // A context must fit a line Rufus can say; a rule that never fires says nothing, so dropping it
  // can leave another rule's context unreachable: repeat until nothing changes.
  const LoadedScript& first = loads_.front();
  std::vector<bool> unreachable(alive_.size(), false);
  for (bool changed = true; changed;) {
    changed = false;
    std::vector<Text> said;
    for (const LoadedScript& loaded : loads_) {
      const std::vector<Text> texts = spoken_texts(loaded, alive_);
      said.insert(said.end(), texts.begin(), texts.end());
    }
    for (int k = 0; k < first.rule_count; ++k) {
      const Rule& rule = first.rules[size_t(k)];
      if (!alive_[size_t(k)] || !rule.context) continue;
      const bool fits = std::any_of(said.begin(), said.end(), [&](const Text& line) {
        return engine::context_matches(rule.context->text, line.substr(0, prev_line_keep));
      });
      if (!fits) {
        alive_[size_t(k)] = false;
        unreachable[size_t(k)] = true;
        changed = true;
      }
    }
  }
  for (int k = 0; k < first.rule_count; ++k) {
    if (!unreachable[size_t(k)]) continue;
    const StoredText& context = *first.rules[size_t(k)].context;
    const bool fits_ending =
        std::any_of(settings_.ending_lines.begin(), settings_.ending_lines.end(),
                    [&](const Text& line) { return engine::context_matches(context.text, line); });
    if (fits_ending)
      warn(context.line, "the context " + quoted(context.text) +
                             " fits only a closing line, after which nothing more is said: the "
                             "rule never fires");
    else
      warn(context.line, "no line Rufus can say fits the context " + quoted(context.text) +
                             ", so the rule never fires");
  }
}

void Checker::check_shadowed_rules() {
  const LoadedScript& loaded = loads_.front();
  const auto live_triggers = [](const Rule& rule) {
    std::vector<const StoredText*> live;
    for (const StoredText* t : triggers_of(rule))
      if (!has_small_letters(t->text)) live.push_back(t);
    return live;
  };
  for (int j = 0; j < loaded.rule_count; ++j) {
    if (!rule_can_fire(j)) continue;
    const Rule& later = loaded.rules[size_t(j)];
    const std::vector<const StoredText*> later_triggers = live_triggers(later);
    for (int i = 0; i < j; ++i) {
      if (!rule_can_fire(i)) continue;
      const Rule& earlier = loaded.rules[size_t(i)];
      // The earlier rule's context passes whenever the later one's does.
      if (earlier.context &&
          !(later.context && equals_ignoring_case(earlier.context->text, later.context->text)))
        continue;
      // Each trigger of the later rule contains one of the earlier rule's: wherever the later
      // rule's trigger is found, so is the earlier rule's, and the earlier rule comes first.
      const StoredText* covering = nullptr;
      bool covered = true;
      for (const StoredText* t : later_triggers) {
        const StoredText* found = nullptr;
        for (const StoredText* s : live_triggers(earlier))
          if (t->text.find(s->text) != Text::npos) {
            found = s;
            break;
          }
        if (!found) {
          covered = false;
          break;
        }
        if (!covering) covering = found;
      }
      if (!covered || !covering) continue;
      // An earlier rule that answers everything has been reported once, at its trigger.
      if (always_found(covering->text) && !earlier.context) break;
      warn(later.line, "the rule answers only after the rule at line " +
                           std::to_string(earlier.line) + " is used up: its trigger " +
                           quoted(covering->text) + " is found wherever this rule's " +
                           quoted(later_triggers.front()->text) + " is");
      break;
    }
  }
}

void Checker::check_rule_limit() {
  if (!recorder_.rule_limit || recorder_.lines.empty()) return;
  // Only blank lines at the very end are no loss: a blank line inside the rest would be a rule's
  // empty context.
  const int last_read = recorder_.lines.back().line.number;
  script::ScriptReader reader(bytes_);
  try {
    for (;;) {
      const script::ScriptLine line = reader.next_line();
      if (line.number > last_read && without_line_feed(line.text) != "") {
        warn(last_read + 1, "the script holds more than " + std::to_string(rule_capacity) +
                                " rules: nothing from here on is loaded");
        return;
      }
    }
  } catch (const script::EndOfScript&) {
  }
}

void Checker::check_bytes() {
  const size_t ctrl_z = bytes_.find('\x1a');
  const std::string_view read_part = std::string_view(bytes_).substr(0, ctrl_z);
  const auto line_at = [&](size_t position) {
    return 1 + int(std::count(bytes_.begin(), bytes_.begin() + std::ptrdiff_t(position), '\n'));
  };
  if (ctrl_z != std::string::npos && ctrl_z + 1 < bytes_.size())
    warn(line_at(ctrl_z), "a Ctrl-Z ends the script here: the " +
                              plural(int(bytes_.size() - ctrl_z - 1), "byte", "bytes") +
                              " after it are never read");

  // UTF-8 rather than code page 437: multi-byte sequences that are all well formed. A code page
  // 437 script with letters such as é (130) almost never forms one by chance.
  int sequences = 0, malformed = 0, first_line = 0, unconvertible_line = 0;
  const bool byte_order_mark = read_part.starts_with("\xEF\xBB\xBF");
  for (size_t i = byte_order_mark ? 3 : 0; i < read_part.size();) {
    const auto lead = static_cast<unsigned char>(read_part[i]);
    if (lead < 0x80) {
      ++i;
      continue;
    }
    size_t length = 0;
    char32_t code = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF)
      length = 2, code = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF)
      length = 3, code = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4)
      length = 4, code = lead & 0x07;
    if (lead == 0xE0) low = 0xA0;  // overlong forms and surrogates are malformed
    if (lead == 0xED) high = 0x9F;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
    bool ok = length > 0 && i + length <= read_part.size();
    for (size_t k = 1; ok && k < length; ++k) {
      const auto c = static_cast<unsigned char>(read_part[i + k]);
      ok = k == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
      code = (code << 6) | (c & 0x3F);
    }
    if (!ok) {
      ++malformed;
      ++i;
      continue;
    }
    ++sequences;
    if (!first_line) first_line = line_at(i);
    if (!unconvertible_line && !platform::unicode_to_cp437(code)) unconvertible_line = line_at(i);
    i += length;
  }
  if (byte_order_mark)
    warn(1,
         "the file begins with a UTF-8 byte order mark, which is read as the first three "
         "characters of line 1; remove it");
  if (sequences > 0 && malformed == 0) {
    const std::string name = shell_word(settings_.file_name);
    std::string message =
        "the file looks like UTF-8, but scripts are read as code page 437, "
        "so these letters come out wrong; convert it with: iconv -f UTF-8 -t "
        "CP437 " +
        name + " > " + shell_word(settings_.file_name + ".cp437") + " && mv " +
        shell_word(settings_.file_name + ".cp437") + " " + name;
    if (unconvertible_line)
      message += " (line " + std::to_string(unconvertible_line) +
                 " holds a character that code page 437 lacks, where iconv stops: reword it first)";
    warn(first_line, message);
  }
}

void Checker::check_lines() {
  script::ScriptReader reader(bytes_);
  script::ScriptLine last;
  try {
    for (;;) {
      last = reader.next_line();
      if (last.dropped > 0)
        warn(last.number, "the line is longer than " + std::to_string(script::script_line_cap) +
                              " characters, the most a line keeps: the rest of it is never read");
      else if (without_line_feed(last.text).size() > line_capacity)
        warn(last.number,
             "the line is longer than " + std::to_string(line_capacity) + " characters");
    }
  } catch (const script::EndOfScript&) {
  }
  if (last.number == 0 || last.text.ends_with('\n')) return;
  // Lines taken as text lose their last character unseen; count and comment lines are only
  // parsed or skipped.
  const auto read = std::find_if(recorder_.lines.begin(), recorder_.lines.end(),
                                 [&](const ReadLine& r) { return r.line.number == last.number; });
  if (read == recorder_.lines.end()) return;
  switch (read->role) {
    case Role::greeting_comment:
    case Role::body_comment:
    case Role::greeting_count:
    case Role::nomatch_count:
      return;
    default:
      warn(last.number, "the last line has no line feed, so its last character " +
                            quoted(last.text.substr(last.text.size() - 1)) + " is lost");
  }
}

}  // namespace

CheckReport check_script(const std::string& bytes, const CheckSettings& settings) {
  return Checker(bytes, settings).run();
}

int run_check(const std::string& path, const std::vector<Text>& ending_lines, std::ostream& out,
              std::ostream& err) {
  std::string error;
  const std::optional<std::string> bytes = read_script_bytes(path, error);
  if (!bytes) {
    err << "snugchat: cannot read " << path << ": " << error << "\n";
    return 2;
  }
  const CheckReport report = check_script(*bytes, {ending_lines, path});
  for (const Warning& w : report.warnings) {
    out << path;
    if (w.line > 0) out << ":" << w.line;
    out << ": warning: " << w.message << "\n";
  }
  const ScriptSummary& s = report.summary;
  out << path << ": " << plural(s.greetings, "greeting", "greetings") << ", "
      << plural(s.rules, "rule", "rules") << ", " << plural(s.fallbacks, "fallback", "fallbacks")
      << ", " << plural(s.aliases, "alias", "aliases") << ", "
      << plural(s.answers, "answer", "answers") << "; "
      << (report.warnings.empty() ? std::string("no warnings")
                                  : plural(int(report.warnings.size()), "warning", "warnings"))
      << "\n";
  return report.warnings.empty() ? 0 : 1;
}

}  // namespace snug::authoring
