#include "script/script_reader.h"

#include <fstream>
#include <sstream>

namespace snug::script {

namespace {
constexpr char ctrl_z = 26;

std::string to_dos_text(std::string raw) {
  std::string text;
  text.reserve(raw.size());
  for (char c : raw) {
    if (c == ctrl_z) break;
    if (c == '\r' || c == '\0') continue;
    text += c;
  }
  return text;
}
}  // namespace

ScriptReader::ScriptReader(std::string bytes) : bytes_(to_dos_text(std::move(bytes))) {}

std::optional<ScriptReader> ScriptReader::open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream contents;
  contents << in.rdbuf();
  return ScriptReader(contents.str());
}

ScriptLine ScriptReader::next_line() {
  if (position_ >= bytes_.size()) throw EndOfScript{};
  const size_t end = bytes_.find('\n', position_);
  const size_t stop = end == std::string::npos ? bytes_.size() : end + 1;
  ScriptLine line{bytes_.substr(position_, stop - position_), ++line_number_};
  position_ = stop;
  return line;
}

ScriptLine ScriptReader::next_text_line() {
  ScriptLine line = next_line();
  // The last character goes unseen: normally the line feed, but on a last line without one, the
  // last visible character.
  line.text.pop_back();
  return line;
}

}  // namespace snug::script
