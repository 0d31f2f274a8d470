// Text as the program holds it: bytes of code page 437. Conversion to UTF-8 happens only at the
// terminal's edge (platform/cp437).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace snug {

using Text = std::string;

// A text that came from the conversation script, with the number of the script line it came from
// (1-based), so that diagnostics and traces can point an author at it. Line 0: not from a script.
struct StoredText {
  Text text;
  int line = 0;
  friend bool operator==(const StoredText&, const StoredText&) = default;
};

// A table slot: empty (no text) or holding a text, which may itself be the empty text.
using Slot = std::optional<StoredText>;

// The letters a-z become A-Z; every other byte stays.
inline char upper_ascii(char c) { return (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c; }
inline char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c; }

inline Text upper_copy(std::string_view s) {
  Text out(s);
  for (char& c : out) c = upper_ascii(c);
  return out;
}

// Equality that folds only the ASCII letters.
inline bool equals_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (upper_ascii(a[i]) != upper_ascii(b[i])) return false;
  return true;
}

inline bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equals_ignoring_case(text.substr(0, prefix.size()), prefix);
}

}  // namespace snug
