#include "full_script.h"

namespace snug::bench {

namespace {

// Words to pad lines with: ordinary English that the object extraction has to look through.
constexpr const char* filler[] = {"the",   "evening", "is",    "quiet",  "and",   "a",
                                  "fire",  "burns",   "in",    "grate",  "while", "rain",
                                  "taps",  "on",      "old",   "window", "of",    "snug"};

// Pads (or cuts) a line to exactly `length` characters with words.
std::string padded(std::string line, size_t length) {
  size_t word = 0;
  while (line.size() < length) {
    line += ' ';
    line += filler[word++ % std::size(filler)];
  }
  line.resize(length);
  return line;
}

// A trigger of rule i: the same opening as the user's line, so every search gets a long way into
// a near match before it fails.
std::string trigger(int rule, int index) {
  return "TELL ME ABOUT THE K" + std::to_string(rule) + "X" + std::to_string(index);
}

constexpr const char* last_trigger = "YOU HAVE ON TAP";

}  // namespace

std::string last_rule_answer(size_t line_length) {
  return padded(
      "*Keyword*, *USER*? *next* it is. The *object* (*OBJECT*, *Object*) at *TIME*; *keyword* "
      "and *KEYWORD* again, *user*.*DELAY*",
      line_length);
}

std::string full_capacity_script(size_t line_length) {
  std::string script = "; every table at its capacity\n50\n";
  for (int g = 0; g < 50; ++g)
    script += padded("Good *timeofday*, greeting " + std::to_string(g) + ".", line_length) + "\n";
  script += "NOMATCH\n100\n";
  for (int f = 0; f < 100; ++f)
    script += padded("Fallback " + std::to_string(f) + ", *USER*: the *object*?", line_length) +
              "\n";
  for (int r = 0; r < 300; ++r) {
    const bool last = r == 299;
    script += "\n" + trigger(r, 0) + "\n";
    for (int a = 1; a <= 10; ++a)
      script += "*ALIAS* " + (last && a == 10 ? std::string(last_trigger) : trigger(r, a)) + "\n";
    script += "20\n";
    for (int k = 0; k < 20; ++k)
      script += (last ? last_rule_answer(line_length)
                      : padded("Rule " + std::to_string(r) + " answer " + std::to_string(k) +
                                   " on *object*, *USER*.",
                               line_length)) +
                "\n";
  }
  return script;
}

std::string user_line_for_last_rule(size_t length) {
  const std::string ending = " what you have on tap";
  std::string line;
  while (line.size() + ending.size() < length) line += "tell me about the ale ";
  line.resize(length - ending.size());
  return line + ending;
}

}  // namespace snug::bench
