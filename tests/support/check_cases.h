// Fixture tables for the checks of `--check`: a small script, and every warning (or note) it must
// give, each as its line and a fragment of its message; an empty list means it must stay quiet.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "authoring/script_check.h"

namespace snug::testing {

struct Expected {
  int line;
  std::string fragment;
};

struct CheckCase {
  const char* name;
  std::string script;
  std::vector<Expected> warnings;  // all of them, in line order
  std::vector<Expected> notes = {};
};

inline void PrintTo(const CheckCase& c, std::ostream* os) { *os << c.name; }

inline const std::vector<Text>& ending_lines() {
  static const std::vector<Text> endings = {
      "Nice chatting with you\n\n",
      "Right time to close the bar and chuck you out now. Cheerio\n\n"};
  return endings;
}

// A greeting and a fallback section, lines 1 to 5; the rules of a case begin at line 6.
inline const std::string opening = "1\nHello there.\nNOMATCH\n1\nI see.\n";

inline void expect_findings(const std::vector<authoring::Warning>& found,
                            const std::vector<Expected>& expected) {
  std::string all;
  for (const authoring::Warning& w : found) all += std::to_string(w.line) + ": " + w.message + "\n";
  ASSERT_EQ(found.size(), expected.size()) << all;
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(found[i].line, expected[i].line) << all;
    EXPECT_THAT(found[i].message, ::testing::HasSubstr(expected[i].fragment)) << all;
  }
}

// Checks the case's script with the given words (none: that check is skipped) and compares.
inline void expect_case(const CheckCase& c, const authoring::WordList* words = nullptr) {
  authoring::CheckSettings settings{ending_lines(), "snugchat.dat", words};
  const authoring::CheckReport report = authoring::check_script(c.script, settings);
  expect_findings(report.warnings, c.warnings);
  std::vector<authoring::Warning> notes = report.notes;
  // Without a word list, the note that the trigger check was skipped comes first, at line 0.
  if (!words) {
    ASSERT_FALSE(notes.empty());
    EXPECT_THAT(notes.front().message, ::testing::HasSubstr("was skipped: no word list"));
    notes.erase(notes.begin());
  }
  expect_findings(notes, c.notes);
}

}  // namespace snug::testing
