// A conversation script with every table at its capacity, for the benchmarks: 50 greetings, 100
// fallback lines, and 300 rules of a phrase, 10 aliases and 20 answers each, the answers full of
// run-time markers. No trigger occurs in the benchmark's user lines except the last alias of the
// last rule, so an exchange tries all 300 rules and all 11 triggers of each.
#pragma once

#include <cstddef>
#include <string>

namespace snug::bench {

// `line_length`: the length of every line Rufus says (greetings, fallbacks, answers), at most
// 997 characters, the longest line a script may hold.
std::string full_capacity_script(size_t line_length);

// A user's line of exactly `length` characters (at least 40) that fires only the last rule.
std::string user_line_for_last_rule(size_t length);

// The answer of the last rule, as the script holds it (all 20 answers of that rule are this).
std::string last_rule_answer(size_t line_length);

}  // namespace snug::bench
