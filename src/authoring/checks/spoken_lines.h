// The lines Rufus can say, as the loader stored them (load-time markers replaced), with what
// kind of line each is: for the units that judge what he says.
#pragma once

#include <vector>

#include "authoring/check_walk.h"

namespace snug::authoring {

struct SpokenLine {
  const StoredText* text;
  const char* kind;  // "greeting", "fallback answer" or "answer"
  int rule = -1;     // the rule an answer belongs to
};

// Greetings, the fallback slots the search reaches, and the answers of every counted rule, in
// the first part of the day's load.
std::vector<SpokenLine> spoken_lines(const ScriptWalk& walk);

// "the rules at lines 12, 40 and 77", naming at most five.
std::string rules_at_lines(const std::vector<int>& lines);

}  // namespace snug::authoring
