#include "authoring/marker_words.h"

#include <algorithm>
#include <array>

#include "common/text.h"

namespace snug::authoring {

namespace {

// Every marker the program acts on in a spoken line. "*LF*" and "*DELAY*" are recognised in any
// case; the others only in exactly these spellings.
struct Marker {
  std::string_view word;
  bool any_case;
};
constexpr std::array<Marker, 15> markers = {{
    {"LF", true},
    {"DELAY", true},
    {"TIMEOFDAY", false},
    {"timeofday", false},
    {"keyword", false},
    {"KEYWORD", false},
    {"Keyword", false},
    {"object", false},
    {"OBJECT", false},
    {"Object", false},
    {"TIME", false},
    {"next", false},
    {"USER", false},
    {"user", false},
    {"LAST", false},
}};

bool is_marker(std::string_view word) {
  return std::any_of(markers.begin(), markers.end(), [word](const Marker& m) {
    return m.any_case ? equals_ignoring_case(word, m.word) : word == m.word;
  });
}

bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Edit distance with adjacent transpositions, letters compared without regard to case: the usual
// slips of typing are a letter missing, one too many, one wrong, or two swapped.
size_t typing_distance(std::string_view a, std::string_view b) {
  std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t cost = upper_ascii(a[i - 1]) == upper_ascii(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && upper_ascii(a[i - 1]) == upper_ascii(b[j - 2]) &&
          upper_ascii(a[i - 2]) == upper_ascii(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[a.size()][b.size()];
}

// How far a word may be from a marker and still count as a slip. Words of one or two letters are
// left alone, and short words get one slip only, so that stage directions such as "*grins*" or
// "*nods*" pass: they are shown as written, which is what their author wants.
size_t slip_allowance(std::string_view word) {
  if (word.size() < 3) return 0;
  return word.size() < 6 ? 1 : 2;
}

// The markers a word resembles, written out: "*TIME*", or "*USER* or *user*".
std::string suggestion_for(std::string_view word) {
  std::vector<std::string_view> close;
  bool same_letters = false;
  for (const Marker& m : markers) {
    if (equals_ignoring_case(word, m.word)) {
      if (!same_letters) close.clear();
      same_letters = true;
      close.push_back(m.word);
    } else if (!same_letters && typing_distance(word, m.word) <= slip_allowance(word)) {
      close.push_back(m.word);
    }
  }
  std::string out;
  for (size_t i = 0; i < close.size(); ++i) {
    if (i > 0) out += i + 1 == close.size() ? " or " : ", ";
    out += "*" + std::string(close[i]) + "*";
  }
  return out;
}

}  // namespace

std::vector<MarkerSlip> marker_slips(std::string_view line) {
  std::vector<MarkerSlip> slips;
  size_t at = line.find('*');
  while (at != std::string_view::npos) {
    size_t end = at + 1;
    while (end < line.size() && is_letter(line[end])) ++end;
    if (end == at + 1 || end >= line.size() || line[end] != '*') {
      // No word closed by an asterisk here; a later asterisk may open one.
      at = line.find('*', at + 1);
      continue;
    }
    const std::string_view word = line.substr(at + 1, end - at - 1);
    if (is_marker(word)) {
      at = line.find('*', end + 1);  // the closing asterisk belongs to this marker
      continue;
    }
    if (equals_ignoring_case(word, "ALIAS")) {
      slips.push_back({"*" + std::string(word) + "*", {}, true});
    } else if (std::string s = suggestion_for(word); !s.empty()) {
      slips.push_back({"*" + std::string(word) + "*", std::move(s)});
    }
    at = end;  // the closing asterisk may open the next word
  }
  return slips;
}

}  // namespace snug::authoring
