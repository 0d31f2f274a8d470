// The transcript file, snugchat.log: a dated header, then every line of both speakers. A DOS text
// file: each line feed is stored as carriage return and line feed; other bytes are written as held.
//
// Each record is one write() on a descriptor opened for appending, so a record reaches the file as
// soon as it is said (nothing is lost to a killed process or a closed terminal) and two runs
// sharing the file never interleave inside a record.
#pragma once

#include <string>

#include "common/state.h"
#include "common/text.h"

namespace snug {

// Opens (creating) the file for appending. On failure returns false with the reason in `error`;
// later writes then do nothing.
bool open_transcript(const std::string& path, std::string& error);
void close_transcript();
bool transcript_open();

void write_transcript_header(const CalendarDate& date, const ClockTime& time);
void write_user_record(const Text& line);                         // "Human> %s\n\n"
void write_bot_record(const Text& bot_name, const Text& line);    // "%s> %s\n\n"

// The bytes of a text as stored on disk: each line feed preceded by a carriage return.
std::string dos_text(const std::string& text);

}  // namespace snug
