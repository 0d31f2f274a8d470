#include "analysis/object_extraction.h"

#include <algorithm>

#include "analysis/passed_over.h"
#include "common/state.h"

namespace snug::analysis {

namespace {

// The only characters that end a word. Everything else, quote marks, hyphens and markers' asterisks
// included, belongs to the word it touches.
constexpr std::string_view word_delimiters = " ,.;:?!";

// The first word of the line that no word table claims, or an empty view when every word is
// passed over. The words are views into the line, which stays as it was.
std::string_view first_unclassified_word(std::string_view line) {
  size_t start = line.find_first_not_of(word_delimiters);
  while (start != std::string_view::npos) {
    const size_t end = std::min(line.find_first_of(word_delimiters, start), line.size());
    const std::string_view word = line.substr(start, end - start);
    if (!is_passed_over(word)) return word;
    start = line.find_first_not_of(word_delimiters, end);
  }
  return {};
}

// "THE " or "the " when it is the run of non-space characters before the first occurrence of the
// object, else nothing. Only spaces bound that run, so "THE,BEER" has no article, and a
// capitalised "The" is no article either. The search heeds no word boundaries, so the occurrence
// may lie inside a longer word (HERE inside THERE); the article is then looked for before that
// longer word.
std::string_view article_before(std::string_view line, std::string_view object) {
  const size_t at = line.find(object);
  if (at == std::string_view::npos || at == 0) return {};
  const size_t last = line.find_last_not_of(' ', at - 1);
  if (last == std::string_view::npos) return {};
  const size_t run_start = line.find_last_of(' ', last);
  const std::string_view run = line.substr(run_start == std::string_view::npos ? 0 : run_start + 1);
  for (std::string_view article : {"THE ", "the "})
    if (run.starts_with(article)) return article;
  return {};
}

}  // namespace

void find_object(Text& line, Text& object) {
  const std::string_view word = first_unclassified_word(line);
  if (word.empty()) {
    // A line about nothing leaves the remembered object alone, so a later IT still finds it.
    object.clear();
    return;
  }
  // IT stands for what Rufus last talked about, article and all; it may still be empty.
  object = equals_ignoring_case(word, "IT") ? state().last_object : Text(word);
  state().last_object = Text(article_before(line, object)) + object;
}

}  // namespace snug::analysis
