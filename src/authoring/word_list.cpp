#include "authoring/word_list.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>

#include "common/text.h"

namespace snug::authoring {

namespace {

// A word a patron might type: small letters (a capital first letter marks a name) and perhaps an
// apostrophe, but no possessive.
bool kept(std::string_view word) {
  if (word.empty() || word[0] < 'a' || word[0] > 'z') return false;
  if (!std::all_of(word.begin(), word.end(),
                   [](char c) { return (c >= 'a' && c <= 'z') || c == '\''; }))
    return false;
  return !word.ends_with("'s") && !word.ends_with("s'");
}

// Endings that make another form of the same word. The derivations (-NESS, -FUL, -MENT ...) are
// here too: a rule about being thankful may well answer "thankfulness".
// D, R and N follow only a stem ending in E (LIKED, LATER, GIVEN), or W for N (GROWN); E follows
// only a stem that is no word itself (DRIZZL, DRIZZLE), so that HAT does not take in HATE.
constexpr std::array<std::string_view, 40> endings = {
    "S",    "ES",   "ED",  "D",    "ING",   "ER",   "ERS", "EST",  "LY",   "Y",
    "IES",  "IED",  "IER", "IEST", "ILY",   "NESS", "FUL", "LESS", "MENT", "ISH",
    "ABLE", "IBLE", "ITY", "AL",   "IST",   "ISM",  "IZE", "ISE",  "DOM",  "HOOD",
    "SHIP", "EN",   "N",   "ION",  "ATION", "E",    "R",   "'S",   "'D",   "'LL"};

bool ending_fits(std::string_view stem, std::string_view ending, const WordList& list) {
  if (ending == "D" || ending == "R") return stem.ends_with('E');
  if (ending == "N") return stem.ends_with('E') || stem.ends_with('W');
  if (ending == "E") return !list.contains(stem);
  return true;
}

// The spellings a stem takes before an ending: LIKE becomes LIK (LIKING), HAPPY becomes HAPPI
// (HAPPIER), CHAT doubles its last letter (CHATTING).
std::vector<std::string> stem_spellings(std::string_view stem) {
  std::vector<std::string> out{std::string(stem)};
  if (stem.empty()) return out;
  const auto vowel = [](char c) { return std::string_view("AEIOU").find(c) != std::string::npos; };
  const char last = stem.back();
  if (last == 'E') out.emplace_back(stem.substr(0, stem.size() - 1));
  if (last == 'Y') out.push_back(std::string(stem.substr(0, stem.size() - 1)) + "I");
  if (stem.size() >= 2 && last >= 'A' && last <= 'Z' && !vowel(last) &&
      std::string_view("WXY").find(last) == std::string::npos && vowel(stem[stem.size() - 2]))
    out.push_back(std::string(stem) + last);
  return out;
}

bool is_form(std::string_view word, std::string_view stem, const WordList& list, int depth) {
  if (word == stem) return true;
  if (depth == 0 || word.size() <= stem.size()) return false;
  for (const std::string& spelling : stem_spellings(stem)) {
    if (!word.starts_with(spelling)) continue;
    for (std::string_view ending : endings) {
      if (!ending_fits(spelling, ending, list)) continue;
      const std::string form = spelling + std::string(ending);
      // The form's own last letter may change before the next ending (LOVELY, LOVELIER).
      if (word.starts_with(std::string_view(form).substr(0, form.size() - 1)) &&
          is_form(word, form, list, depth - 1))
        return true;
    }
  }
  return false;
}

}  // namespace

WordList::WordList(std::string_view text) {
  std::istringstream in{std::string(text)};
  for (std::string word; std::getline(in, word);) {
    if (!word.empty() && word.back() == '\r') word.pop_back();
    if (kept(word)) sorted_.push_back(upper_copy(word));
  }
  std::sort(sorted_.begin(), sorted_.end());
  sorted_.erase(std::unique(sorted_.begin(), sorted_.end()), sorted_.end());
  joined_.push_back('\n');  // starts empty; every word sits between two line breaks
  for (const std::string& word : sorted_) {
    joined_ += word;
    joined_ += '\n';
  }
}

std::optional<WordList> WordList::read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) return std::nullopt;
  return WordList(text.str());
}

bool WordList::contains(std::string_view word) const {
  return std::binary_search(sorted_.begin(), sorted_.end(), word,
                            [](std::string_view a, std::string_view b) { return a < b; });
}

std::vector<std::string_view> WordList::holding_inside(std::string_view part, bool at_end) const {
  std::vector<std::string_view> found;
  if (part.empty()) return found;
  const std::string needle = at_end ? std::string(part) + "\n" : std::string(part);
  const std::string_view all = joined_;
  size_t last_word_start = std::string::npos;
  for (size_t at = all.find(needle, 1); at != std::string::npos; at = all.find(needle, at + 1)) {
    if (all[at - 1] == '\n') continue;  // at the word's start
    const size_t start = all.rfind('\n', at) + 1;
    if (start == last_word_start) continue;  // the same word twice (OK in BOOKKEEPER... )
    last_word_start = start;
    found.push_back(all.substr(start, all.find('\n', at) - start));
  }
  return found;
}

std::vector<std::string_view> WordList::beginning_with(std::string_view part) const {
  std::vector<std::string_view> found;
  auto it = std::upper_bound(sorted_.begin(), sorted_.end(), part,
                             [](std::string_view a, const std::string& b) { return a < b; });
  for (; it != sorted_.end() && std::string_view(*it).starts_with(part); ++it) found.push_back(*it);
  return found;
}

int WordList::inflections(std::string_view word) const {
  int n = 0;
  for (const std::string& spelling : stem_spellings(word))
    for (std::string_view ending : {"S", "ES", "ED", "D", "ING", "ER", "EST", "LY"})
      if (contains(spelling + std::string(ending))) ++n;
  return n;
}

bool is_form_of(std::string_view word, std::string_view stem, const WordList& list) {
  return is_form(word, stem, list, 3);
}

bool is_compound_after_form(std::string_view word, std::string_view stem, const WordList& list) {
  for (const std::string& spelling : stem_spellings(stem)) {
    for (std::string_view ending : {"S", "ES", "ED", "D", "ING", "'S"}) {
      if (!ending_fits(spelling, ending, list)) continue;
      const std::string form = spelling + std::string(ending);
      if (word.size() < form.size() + 3 || !word.starts_with(form)) continue;
      // The rest is a word, or a plural of one (THANKSGIVINGS).
      const std::string_view rest = word.substr(form.size());
      if (list.contains(rest) ||
          (rest.ends_with('S') && list.contains(rest.substr(0, rest.size() - 1))))
        return true;
    }
  }
  return false;
}

}  // namespace snug::authoring
