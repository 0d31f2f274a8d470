/*
 * Tells whether a word is unfit to be a topic by comparing it with the word tables entry by entry,
 * spelling out each adjective's adverb during the search.
 */
#include "analysis/passed_over.h"

#include "analysis/word_classes.h"

namespace snug::analysis {

Text adverb_form(std::string_view adjective) {
  Text adverb(adjective);
  if (!adverb.empty() && adverb.back() == 'E') {
    adverb.pop_back();
    // The text is checked again because a lone E has just been popped, and back() needs a
    // character.
    if (!adverb.empty() && adverb.back() == 'L') adverb.pop_back();
  }
  return adverb + "LY";
}

namespace {

bool is_adjective_or_adverb(std::string_view word) {
  for (std::string_view adjective : adjective_words)
    if (equals_ignoring_case(word, adjective) || equals_ignoring_case(word, adverb_form(adjective)))
      return true;
  return false;
}

bool is_question_word(std::string_view word) {
  for (std::string_view entry : question_words)
    if (equals_ignoring_case(word, entry)) return true;
  return false;
}

}  // namespace

bool is_passed_over(std::string_view word) {
  // The first match ends the chain, so the adjective test, which builds a new text per entry, runs
  // only for words the seven tests before it reject.
  return is_verb(word) || is_function_word(word) || is_quantity(word) || is_colour(word) ||
         is_size(word) || is_place_word(word) || is_pronoun(word) || is_adjective_or_adverb(word) ||
         is_question_word(word);
}

}  // namespace snug::analysis
