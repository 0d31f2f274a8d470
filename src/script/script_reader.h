// Reading the conversation script line by line, as a DOS text file: carriage returns are dropped
// wherever they stand, a Ctrl-Z ends the file, and each line keeps its line feed. NUL bytes are
// dropped like carriage returns, so no stored text is ever cut short by one.
//
// The file is read as a stream, a block at a time, so memory follows what the loader stores and
// not the file's size; and a line keeps at most script_line_cap characters, so a file without
// line feeds (or a FIFO fed from /dev/zero) cannot exhaust memory: the rest of such a line is read
// and dropped up to its line feed.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "common/text.h"

namespace snug::script {

// The most characters a line keeps before its line feed: 1 MiB (1,048,576), a thousand times the
// longest line a script may hold (997), so no script that is meant as one meets it, while a line
// without end costs no more than this. `--check` warns of a line cut.
inline constexpr size_t script_line_cap = 1 << 20;

struct ScriptLine {
  Text text;          // the line as read, its line feed included when it had one
  int number = 0;     // 1-based line number in the file
  size_t dropped = 0; // characters past script_line_cap that were dropped: 0 for a whole line
};

// Thrown by next_line at the end of the file: loading ends at once, keeping what it stored.
struct EndOfScript {};

class ScriptReader {
 public:
  // Called with the descriptor before each block is read (it may wait there for the file to be
  // readable), and with -1 whenever the opening or a read is interrupted by a signal: the program
  // acts on signals there, so a slow or endless file never keeps one waiting.
  using BetweenReads = std::function<void(int fd)>;

  // Reads the given bytes (tests, fuzzing, a script handed over whole).
  explicit ScriptReader(std::string bytes);
  // Opens a script file. None, with the reason in `error`, when it cannot be opened or is not a
  // file to read a script from: a folder, or a device (a terminal, /dev/zero). Pipes and FIFOs
  // are read as streams.
  static std::optional<ScriptReader> open(const std::string& path, std::string& error,
                                          BetweenReads between_reads = {});
  static std::optional<ScriptReader> open(const std::string& path) {
    std::string error;
    return open(path, error);
  }

  // The opening alone, for readers of their own: an open descriptor, or -1 with `error` set.
  static int open_file(const std::string& path, std::string& error,
                       const BetweenReads& between_reads = {});
  // Reads from a descriptor already open (from open_file), from where it stands; the reader
  // owns it and closes it.
  static ScriptReader over_descriptor(int fd) { return ScriptReader(fd, {}); }

  ScriptReader(ScriptReader&& other) noexcept;
  ScriptReader& operator=(ScriptReader&& other) noexcept;
  ScriptReader(const ScriptReader&) = delete;
  ScriptReader& operator=(const ScriptReader&) = delete;
  ~ScriptReader();

  // The next line; throws EndOfScript when no character is left.
  ScriptLine next_line();
  // The line with its last character removed, as every line taken as text is.
  ScriptLine next_text_line();

 private:
  ScriptReader(int fd, BetweenReads between_reads);
  bool read_block();

  int fd_ = -1;           // the open file; -1 once it is read to its end, or for given bytes
  std::string block_;     // bytes read and not yet taken
  size_t position_ = 0;   // the next byte of block_ to take
  bool ended_ = false;    // a Ctrl-Z was read: nothing after it counts
  int line_number_ = 0;
  BetweenReads between_reads_;
};

}  // namespace snug::script
