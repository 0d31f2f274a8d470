// A list of English words for the check of triggers that fire inside other words: Debian's
// word lists (the packages wamerican and wbritish install /usr/share/dict/words), one word a line.
//
// Only the words a patron might type are kept: names (capitalised) are dropped, and so are
// possessives ("book's"), which are forms of the word they are made from; contractions such as
// "can't" stay, since a trigger "I CAN" fires on "I can't". Words are held in capitals, as the
// user's line is searched.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snug::authoring {

inline constexpr const char* default_word_list = "/usr/share/dict/words";

class WordList {
 public:
  // From the list's text (UTF-8, one word a line).
  explicit WordList(std::string_view text);
  // Reads the list; none when the file cannot be read.
  static std::optional<WordList> read(const std::string& path);

  bool contains(std::string_view word) const;
  size_t size() const { return sorted_.size(); }

  // The words that hold `part` after their first letter (`at_end`: that end with it).
  std::vector<std::string_view> holding_inside(std::string_view part, bool at_end) const;
  // The words longer than `part` that begin with it.
  std::vector<std::string_view> beginning_with(std::string_view part) const;
  // How many inflected forms of `word` the list holds (LOOKS, LOOKED, LOOKING, LOOKER ...): it
  // ranks the words a warning names, since a word with many forms is usually a common one.
  int inflections(std::string_view word) const;

 private:
  std::vector<std::string> sorted_;
  std::string joined_;  // "\nWORD\nWORD\n...\n", for finding a part inside words
};

// True when `word` is a form of `stem`: the stem itself, or the stem with endings such as -S,
// -ED, -ING, -ER, -LY, -NESS, -FUL, one after another (THANKS, THANKFULLY, LIKING, HAPPIER).
bool is_form_of(std::string_view word, std::string_view stem, const WordList& list);

// True when `word` is an inflected form of `stem` (-S, -ES, -ED, -ING) followed by a whole word
// of the list, as THANKSGIVING is THANKS and GIVING: the stem's word is still whole in it.
bool is_compound_after_form(std::string_view word, std::string_view stem, const WordList& list);

}  // namespace snug::authoring
