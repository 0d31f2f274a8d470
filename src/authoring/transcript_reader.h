// Reading transcripts (snugchat.log) back for the report: the visits, each with the date and time
// its header records and its records in order, as the program held their texts (code page 437,
// each carriage return and line feed of the file read as the line feed it was written from).
#pragma once

#include <string>
#include <vector>

#include "common/state.h"
#include "common/text.h"

namespace snug::authoring {

struct LogRecord {
  enum class Speaker { rufus, human } speaker;
  Text text;     // after "RUFUS> " or "Human> ", without the record's closing "\n\n"
  int line = 0;  // 1-based line of the file where the record begins
};

struct Visit {
  int line = 0;  // the line of its header
  CalendarDate date;
  ClockTime time;  // hour and minute
  std::vector<LogRecord> records;
};

struct TranscriptReading {
  std::vector<Visit> visits;
  // Lines the reading could not use, told to the reader with their line number: a record cut
  // short at the end of the file (a run ended while writing it), lines that belong to no record.
  struct Problem {
    int line;
    std::string message;
  };
  std::vector<Problem> problems;
  bool is_transcript = true;  // false: the file does not begin with a visit's header
};

TranscriptReading read_transcript(const std::string& bytes);

}  // namespace snug::authoring
