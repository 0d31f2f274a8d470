#include "script/script_reader.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <sstream>

namespace snug::script {

namespace {
constexpr char ctrl_z = 26;

// Drops carriage returns and NUL bytes and ends the text at a Ctrl-Z, in place: the script is
// held once, not twice, while it loads.
void keep_dos_text(std::string& text) {
  const auto find = [&text](char c) {
    return static_cast<const char*>(std::memchr(text.data(), c, text.size()));
  };
  if (const char* end = find(ctrl_z)) text.resize(size_t(end - text.data()));
  if (find('\r') || find('\0')) {
    const auto dropped = [](char c) { return c == '\r' || c == '\0'; };
    text.erase(std::remove_if(text.begin(), text.end(), dropped), text.end());
  }
  text.shrink_to_fit();
}
}  // namespace

ScriptReader::ScriptReader(std::string bytes) : bytes_(std::move(bytes)) { keep_dos_text(bytes_); }

std::optional<ScriptReader> ScriptReader::open(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Read straight into one string of the file's size, without a stream buffer's copies.
  std::string contents;
  in.seekg(0, std::ios::end);
  const std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  if (size > 0) {
    contents.resize(size_t(size));
    in.read(contents.data(), size);
    contents.resize(size_t(in.gcount()));
  }
  if (size < 0 || in.bad()) {
    // Not a file whose size can be told (a pipe, say): read it as a stream.
    in.clear();
    in.seekg(0, std::ios::beg);
    std::ostringstream stream;
    stream << in.rdbuf();
    contents = stream.str();
  }
  return ScriptReader(std::move(contents));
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
