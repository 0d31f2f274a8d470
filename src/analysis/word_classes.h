// The nine constant word tables and the membership tests over them.
#pragma once

#include <span>
#include <string_view>

namespace snug::analysis {

extern const std::span<const std::string_view> verb_words;
extern const std::span<const std::string_view> question_words;
extern const std::span<const std::string_view> function_words;
extern const std::span<const std::string_view> adjective_words;
extern const std::span<const std::string_view> size_words;
extern const std::span<const std::string_view> colour_words;
extern const std::span<const std::string_view> quantity_words;
extern const std::span<const std::string_view> pronoun_words;
extern const std::span<const std::string_view> place_words;

// 1 when the word equals an entry (a-z folded to A-Z), else 0.
int is_verb(std::string_view word);
int is_function_word(std::string_view word);
int is_quantity(std::string_view word);
int is_colour(std::string_view word);
int is_size(std::string_view word);
int is_place_word(std::string_view word);
int is_pronoun(std::string_view word);

}  // namespace snug::analysis
