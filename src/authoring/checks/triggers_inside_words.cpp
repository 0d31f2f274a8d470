// Triggers that fire from inside another word. The user's line is searched for a trigger as a
// plain run of characters, so "OK " fires on "look " and "MY GRAN" on "my grandmother". A word
// list tells which common words hold a trigger after their first letter, and which words begin
// with its last word without being a form of it ("THANK" in "THANKS" is meant; in "THANKSGIVING"
// it still finds "THANKS").
#include <algorithm>
#include <map>

#include "authoring/checks/check_units.h"
#include "authoring/readable_text.h"
#include "authoring/script_check.h"

namespace snug::authoring {

namespace {

bool word_character(char c) { return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }
bool letter(char c) { return c >= 'A' && c <= 'Z'; }

struct Inside {
  std::vector<std::string_view> words;  // the words it fires inside, the commonest first
  bool before = false;                  // some have letters before the trigger
  bool after = false;                   // some go on after its last word
};

// The words holding the trigger's one word after their first letter: "OK " in LOOK (the word
// ends where the trigger's space or sign follows), "GIN" anywhere in BEGIN. A trigger of several
// words would need the words before its first to end like it and be followed by the rest, which
// hardly happens; a compound such as GRANDMOTHER for MOTHER is a kind of the word itself.
std::vector<std::string_view> words_around(const Text& trigger, const WordList& list) {
  if (trigger.empty() || !word_character(trigger[0])) return {};
  size_t end = 0;
  while (end < trigger.size() && (word_character(trigger[end]) || trigger[end] == '\'')) ++end;
  const std::string_view word = std::string_view(trigger).substr(0, end);
  const std::string_view rest = std::string_view(trigger).substr(end);
  if (std::any_of(rest.begin(), rest.end(), word_character)) return {};
  std::vector<std::string_view> found;
  for (std::string_view w : list.holding_inside(word, !rest.empty())) {
    const size_t at = rest.empty() ? w.find(word, 1) : w.size() - word.size();
    if (at >= 3 && list.contains(w.substr(0, at))) continue;
    found.push_back(w);
  }
  return found;
}

// The words that go on after the trigger's last word and are no form of it: "MY GRAN" cuts
// GRANDMOTHER and GRANT. A short last word after others ("CALL ME") is left alone: the words it
// begins (MEAT, MELON) hardly ever follow the words before it.
std::vector<std::string_view> words_cut(const Text& trigger, const WordList& list) {
  if (trigger.empty() || !letter(trigger.back())) return {};
  size_t start = trigger.size();
  while (start > 0 && (word_character(trigger[start - 1]) || trigger[start - 1] == '\'')) --start;
  const std::string_view word = std::string_view(trigger).substr(start);
  const std::string_view before = std::string_view(trigger).substr(0, start);
  if (word.size() <= 2 && std::any_of(before.begin(), before.end(), word_character)) return {};
  std::vector<std::string_view> found;
  for (std::string_view w : list.beginning_with(word))
    if (!is_form_of(w, word, list) && !is_compound_after_form(w, word, list)) found.push_back(w);
  return found;
}

Inside words_inside(const Text& trigger, const WordList& list) {
  Inside inside;
  std::vector<std::string_view> around = words_around(trigger, list);
  std::vector<std::string_view> cut = words_cut(trigger, list);
  inside.before = !around.empty();
  inside.after = !cut.empty();
  inside.words = std::move(around);
  inside.words.insert(inside.words.end(), cut.begin(), cut.end());
  std::sort(inside.words.begin(), inside.words.end());
  inside.words.erase(std::unique(inside.words.begin(), inside.words.end()), inside.words.end());
  // The commonest first, as far as a list without frequencies tells: a word the list has
  // inflected forms of, then the shorter word (the rarer a word, the longer it tends to be).
  std::vector<std::pair<bool, std::string_view>> ranked;
  for (std::string_view w : inside.words) ranked.push_back({list.inflections(w) > 0, w});
  std::stable_sort(ranked.begin(), ranked.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first;
    return a.second.size() < b.second.size();
  });
  inside.words.clear();
  for (const auto& [family, w] : ranked) inside.words.push_back(w);
  return inside;
}

std::string named_words(const std::vector<std::string_view>& words, const WordList& list) {
  // Up to three, none a form of one already named (BADGE, not BADGES as well).
  std::vector<std::string_view> named;
  for (std::string_view w : words) {
    if (std::any_of(named.begin(), named.end(),
                    [&](std::string_view n) { return is_form_of(w, n, list); }))
      continue;
    named.push_back(w);
    if (named.size() == 3) break;
  }
  std::string text;
  for (size_t i = 0; i < named.size(); ++i) {
    if (i > 0) text += i + 1 == named.size() ? " and " : ", ";
    text += std::string(named[i]);
  }
  return text;
}

}  // namespace

void check_triggers_inside_words(const ScriptWalk& walk, Findings& findings) {
  if (!walk.words) {
    findings.note(0,
                  "the check for triggers that fire inside other words was skipped: no word "
                  "list at " +
                      walk.settings.word_list_path +
                      " (Debian's wamerican or wbritish installs one)");
    return;
  }
  const WordList& list = *walk.words;
  std::map<Text, Inside> seen;  // the same trigger in several rules is looked up once
  const LoadedScript& loaded = walk.loaded();
  for (int k = 0; k < loaded.rule_count; ++k) {
    const Rule& rule = loaded.rules[size_t(k)];
    for (const StoredText* trigger : triggers_of(rule)) {
      if (has_small_letters(trigger->text) || always_found(trigger->text)) continue;
      auto it = seen.find(trigger->text);
      if (it == seen.end())
        it = seen.emplace(trigger->text, words_inside(trigger->text, list)).first;
      const Inside& inside = it->second;
      if (inside.words.empty()) continue;
      std::string message = std::string(trigger == &rule.phrase ? "phrase " : "alias ") +
                            quoted(trigger->text) + " also fires inside " +
                            named_words(inside.words, list);
      if (inside.words.size() > 3)
        message += " (" + std::to_string(inside.words.size()) + " words of the list)";
      // A space before a trigger also keeps it from the line's first word, since the line has
      // no space before it; the author has to know what the cure costs.
      message += inside.before && inside.after
                     ? "; a space on each side keeps it to whole words (and misses the line's "
                       "first word)"
                 : inside.before
                     ? "; a space before it keeps it to whole words (and misses the line's first "
                       "word)"
                     : "; a space after it keeps it to whole words";
      findings.warn(trigger->line, message);
    }
  }
}

}  // namespace snug::authoring
