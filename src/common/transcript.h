// The transcript file, snugchat.log: a dated header, then every line of both speakers. A DOS text
// file: each line feed is stored as carriage return and line feed; other bytes are written as held.
//
// Each record is one write() on a descriptor opened for appending, so a record reaches the file as
// soon as it is said (nothing is lost to a killed process or a closed terminal) and two runs
// sharing the file never interleave inside a record.
//
// A record is in the file whole or not at all. When a write fails or falls short (a full disk,
// /dev/full, a FIFO whose reader left or stopped reading, an I/O error) the conversation goes on
// and the record is counted as lost. What a short write left of it is taken back where the file
// allows (a regular file nobody has appended to since); elsewhere the next record that can be
// written first closes the cut one with a line saying it was cut short, so no two records ever
// run together. A header that could not be written is written before the next record that can be.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

#include "common/state.h"
#include "common/text.h"

namespace snug {

// Opens (creating) the file for appending. Never blocks: a FIFO that nobody reads cannot be opened.
// On failure returns false with the reason in `error`; later writes then do nothing.
bool open_transcript(const std::string& path, std::string& error);
void close_transcript();
bool transcript_open();

void write_transcript_header(const CalendarDate& date, const ClockTime& time);
void write_user_record(const Text& line);                         // "Human> %s\n\n"
void write_bot_record(const Text& bot_name, const Text& line);    // "%s> %s\n\n"

// What the user is told once the run is over when records were lost: how many and why, as one line
// for standard error. None when nothing was lost. Told once: the count starts afresh afterwards.
std::optional<std::string> take_transcript_loss_report();

// The line that closes a record cut short, before the next record.
inline constexpr const char* cut_record_mark = "\r\n(the record above was cut short)\r\n\r\n";

// The bytes of a text as stored on disk: each line feed preceded by a carriage return.
std::string dos_text(const std::string& text);

// Tests put a failing write in place of write(2) here; null puts write(2) back.
using WriteCall = ssize_t (*)(int fd, const void* bytes, size_t count);
void set_transcript_write_call(WriteCall call);

}  // namespace snug
