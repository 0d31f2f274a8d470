// A script loaded by the conversation's own loader into a copy of the tables, for the author's
// tools: the loader runs from the generator's fixed initial state, as at every start-up, so the
// copy holds exactly what every run of the script works from.
#pragma once

#include <string>
#include <vector>

#include "common/state.h"
#include "script/loader.h"
#include "script/script_reader.h"

namespace snug::authoring {

struct LoadedScript {
  std::vector<Rule> rules;  // rule_count complete rules first
  int16_t rule_count = 0;
  std::vector<Slot> greetings;
  int16_t greeting_count = 0;
  std::vector<Slot> nomatch;
  int16_t nomatch_count = 0;
};

// Loads the bytes as start-up does, with "*timeofday*" for the given hour, telling `observer` (if
// any) about every line. Leaves the global state reset.
LoadedScript load_script(const std::string& bytes, int hour, script::LoadObserver* observer);
// The same from a reader (a script file read as a stream).
LoadedScript load_script(script::ScriptReader& reader, int hour, script::LoadObserver* observer);

// The phrase, then the filled alias slots in order: the triggers as the matching tries them.
std::vector<const StoredText*> triggers_of(const Rule& rule);

// Every stored text Rufus can be left having said, and so find in prev_line, before the endings:
// the greetings (or the empty text when there is none to open with), the fallback slots the search
// reaches, and the answers of the rules marked in `can_fire`.
std::vector<Text> spoken_texts(const LoadedScript& loaded, const std::vector<bool>& can_fire);

// What the conversation will have to work with: the filled slots it can reach.
struct ScriptSummary {
  int greetings = 0, rules = 0, fallbacks = 0, aliases = 0, answers = 0;
};
ScriptSummary summarise(const LoadedScript& loaded);

// The fallback slots in the order the conversation uses them: from slot nomatch_count down to 0.
std::vector<int> fallback_order(const LoadedScript& loaded);

// A rule's filled answer slots in the order they are given: the highest first.
std::vector<int> answer_order(const Rule& rule);

}  // namespace snug::authoring
