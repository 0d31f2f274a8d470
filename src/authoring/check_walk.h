// The one walk of a script that every check of `--check` reads from: the script loaded by the
// conversation's own loader (once for each part of the day, since "*timeofday*" changes the stored
// texts), every line with what the loader read it as, and what the loaded tables can do in a
// conversation. Each kind of warning is a small unit (authoring/checks/) that looks at this walk
// and reports. The walk keeps of each line only what the checks need, so its memory follows what
// the loader stores and not the file's size: a unit that needs the file's bytes or every line
// reads the script again from its source.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "authoring/loaded_script.h"
#include "authoring/script_source.h"
#include "authoring/word_list.h"
#include "common/text.h"
#include "script/loader.h"

namespace snug::authoring {

using Role = script::LoadObserver::Role;

// One line as the loader read it, in reading order. Comment lines are not kept (nothing is told
// of them but where they stand), except one among a rule's answers, which keeps only its ";", as
// does a comment read as a fallback count. Of the fallback sections only the lines a unit tells
// of are kept (see kept_in_sections).
struct ReadLine {
  script::ScriptLine line;
  Role role;
  int rule = -1;       // the rule being read (its index, counted or cut short), or -1
  int count_line = 0;  // in a counted list: the line of its count; 0 elsewhere
  // For a context line: the line right before it is a comment before a rule; the last line read
  // before it, comments before a rule aside, is an answer.
  bool after_comment = false;
  bool after_answer = false;
};

// A stretch of lines read out of step: a stray or missing line made the loader read what
// follows as something else, until a rule is read as it was plainly meant again.
struct ReadingShift {
  int first_line = 0;      // where it starts: the line that shifts the reading
  int last_line = 0;       // the last line read out of step
  std::string cause;       // what shifted the reading, told at first_line
  std::string question;    // what the author may have meant, told after what the lines are read as
  int rules = 0;           // how many rules the shifted lines were read as
  bool cut_short = false;  // the file ended inside the shift
};

struct CheckSettings;

class ScriptWalk {
 public:
  ScriptWalk(const ScriptSource& source, const CheckSettings& settings);

  const ScriptSource& source;  // to read the script again from its start
  const CheckSettings& settings;

  std::vector<ReadLine> lines;  // the lines the loader read, comments left out (see ReadLine)
  struct LastRead {
    int number = 0;  // 0 when the loader read nothing
    Role role = Role::greeting_comment;
  } last_read;                       // the last line the loader read, whatever it was
  std::vector<int> rule_last_lines;  // per rule read (as ReadLine::rule): its last line read
  bool rule_limit = false;           // the loader stopped after its 300th rule
  // The morning's load; the afternoon's and evening's differ only in what "*timeofday*" became,
  // which only `said` needs.
  LoadedScript first_load;
  const LoadedScript& loaded() const { return first_load; }

  // Per counted rule: a trigger of it can be found and its slot 0 holds an answer.
  std::vector<bool> has_live_trigger;
  // Per counted rule: it can fire at some point of a run (a live trigger, an answer, and a
  // context that a line Rufus can say fits).
  std::vector<bool> can_fire;
  // Per counted rule: it has a live trigger and an answer, but no line Rufus can say fits its
  // context (directly, or only through rules that never fire).
  std::vector<bool> context_unreachable;

  // Every stored text Rufus can be left having said before the endings, in all parts of the day,
  // as far as his previous line keeps it (prev_line_keep characters).
  std::vector<const Text*> said;

  std::vector<ReadingShift> shifts;  // in line order, not overlapping

  // The word list for the check of triggers inside words; none when there is none to read.
  const WordList* words = nullptr;

  // The read line at a script line, if the loader read that line and it is kept.
  const ReadLine* read_at(int line_number) const;
  // The kept lines from `first` to `last`, script line numbers.
  std::span<const ReadLine> lines_in(int first, int last) const;
  // The shift holding the line, if any.
  const ReadingShift* shift_at(int line_number) const;

 private:
  // What Rufus can say, as far as the previous line keeps it, in all parts of the day: the
  // greetings and fallbacks, and per rule its answers. A text the same at every hour is kept once.
  struct SaidTexts {
    std::vector<Text> opening;
    std::vector<std::vector<Text>> answers;
  };
  void keep_said_texts(const LoadedScript& load);
  void work_out_liveness();
  SaidTexts said_texts_;
};

// A trigger that can never be found: it holds small letters (the line is searched in capitals).
bool has_small_letters(const Text& text);
// A trigger found in every line: the empty text, or spaces only (every line ends with a space).
bool always_found(const Text& trigger);
// A count line that holds a number where the loader looks for one.
bool has_count_digits(std::string_view line);
std::string without_line_feed(const Text& text);
std::string plural(int n, const char* one, const char* many);

}  // namespace snug::authoring
