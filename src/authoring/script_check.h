// `snugchat --check`: reads a script through the loader, exactly as a conversation would, and
// tells its author about the places where what the loader makes of a line is probably not what was
// meant: the format is read by position and the loader itself never complains.
//
// Each kind of warning is a unit of its own (authoring/checks/), listed in one table; all of them
// read the same walk of the loaded script (authoring/check_walk).
#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <vector>

#include "authoring/loaded_script.h"
#include "authoring/script_source.h"
#include "authoring/word_list.h"
#include "common/text.h"

namespace snug::authoring {

struct Warning {
  int line = 0;  // 1-based script line; 0 for the file as a whole
  std::string message;
};

// The most warnings, and apart the most notes, a check keeps to tell: far more than a real script
// has, so that only a file of faults is cut, and its memory stays bounded however long it is. The
// earliest by line are kept; the rest are counted.
inline constexpr std::size_t findings_kept = 10000;

struct CheckReport {
  std::vector<Warning> warnings;  // by line number, the earliest CheckSettings::most_kept
  // Worth knowing, but no fault: a clean script can have notes. Counted apart from warnings.
  std::vector<Warning> notes;
  int warnings_found = 0;  // all of them, kept or not
  int notes_found = 0;
  ScriptSummary summary;
};

// The lines Rufus says at the two endings, which also become his previous line; they belong to
// the program's start-up and endings, so the caller hands them in.
struct CheckSettings {
  std::vector<Text> ending_lines;
  std::string file_name = "snugchat.dat";  // for the iconv command line in a warning
  // The words for finding triggers inside other words; without a list that check is skipped,
  // and a note says so once.
  const WordList* words = nullptr;
  std::string word_list_path = default_word_list;  // named in that note
  std::size_t most_kept = findings_kept;            // of the warnings, and of the notes
};

// Checks a script's bytes. Uses the global state for loading and leaves it reset.
CheckReport check_script(const std::string& bytes, const CheckSettings& settings);
// The same, reading the script from its source as often as the checks need.
CheckReport check_script(const ScriptSource& source, const CheckSettings& settings);

// The whole `--check` run: warnings and notes like a compiler's, "FILE:LINE: warning: ...", then
// a summary line, on `out`. Past the warnings (or notes) kept, a line says how many more there are. Reads the word list at `word_list_path`. Returns 0 without warnings
// (notes or not), 1 with some, 2 when the file cannot be read (told on `err`).
int run_check(const std::string& path, const std::vector<Text>& ending_lines, std::ostream& out,
              std::ostream& err, const std::string& word_list_path = default_word_list);

}  // namespace snug::authoring
