// Reading the conversation script line by line, as a DOS text file: carriage returns are dropped
// wherever they stand, a Ctrl-Z ends the file, and each line keeps its line feed. NUL bytes are
// dropped like carriage returns, so no stored text is ever cut short by one.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "common/text.h"

namespace snug::script {

struct ScriptLine {
  Text text;        // the line as read, its line feed included when it had one
  int number = 0;   // 1-based line number in the file
};

// Thrown by next_line at the end of the file: loading ends at once, keeping what it stored.
struct EndOfScript {};

class ScriptReader {
 public:
  // Takes the whole file's bytes (the script is read once, start to end).
  explicit ScriptReader(std::string bytes);
  static std::optional<ScriptReader> open(const std::string& path);

  // The next line; throws EndOfScript when no character is left.
  ScriptLine next_line();
  // The line with its last character removed, as every line taken as text is.
  ScriptLine next_text_line();

 private:
  std::string bytes_;
  size_t position_ = 0;
  int line_number_ = 0;
};

}  // namespace snug::script
