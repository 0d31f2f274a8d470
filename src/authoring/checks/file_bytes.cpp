// How the file is written: a Ctrl-Z that ends the script early, a UTF-8 file where code page 437
// is read, a byte order mark.
#include <algorithm>

#include "authoring/checks/check_units.h"
#include "authoring/script_check.h"
#include "platform/cp437.h"

namespace snug::authoring {

namespace {

// Quotes a file name for a shell command line when it needs it.
std::string shell_word(const std::string& name) {
  const bool plain = std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
           c == '/' || c == '_' || c == '-' || c == '+';
  });
  if (plain && !name.empty()) return name;
  std::string out = "'";
  for (char c : name) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The bytes before the first Ctrl-Z, which the loader reads, scanned a block at a time for
// UTF-8: multi-byte sequences that are all well formed. A sequence cut by the end of a block is
// kept and scanned with the next.
class Utf8Scan {
 public:
  void feed(std::string_view block, bool last) {
    pending_.append(block);
    const std::string_view part = pending_;
    size_t i = 0;
    if (!started_) {
      if (part.size() < 3 && !last) return;  // the byte order mark is three bytes
      started_ = true;
      byte_order_mark = part.starts_with("\xEF\xBB\xBF");
      if (byte_order_mark) i = 3;
    }
    while (i < part.size()) {
      const auto lead = static_cast<unsigned char>(part[i]);
      if (lead < 0x80) {
        if (lead == '\n') ++line_;
        ++i;
        continue;
      }
      size_t length = 0;
      char32_t code = 0;
      unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
      if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, code = lead & 0x1F;
      else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, code = lead & 0x0F;
      else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, code = lead & 0x07;
      if (lead == 0xE0) low = 0xA0;  // overlong forms and surrogates are malformed
      if (lead == 0xED) high = 0x9F;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
      if (length > 0 && i + length > part.size() && !last) break;  // the rest comes next
      bool ok = length > 0 && i + length <= part.size();
      for (size_t k = 1; ok && k < length; ++k) {
        const auto c = static_cast<unsigned char>(part[i + k]);
        ok = k == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
        code = (code << 6) | (c & 0x3F);
      }
      if (!ok) {
        ++malformed;
        ++i;
        continue;
      }
      ++sequences;
      if (!first_line) first_line = line_;
      if (!unconvertible_line && !platform::unicode_to_cp437(code)) unconvertible_line = line_;
      i += length;
    }
    pending_.erase(0, i);
  }

  int line() const { return line_; }  // the line the scan has come to

  bool byte_order_mark = false;
  int sequences = 0, malformed = 0, first_line = 0, unconvertible_line = 0;

 private:
  std::string pending_;
  bool started_ = false;
  int line_ = 1;  // the line of the byte scanned
};

}  // namespace

void check_file_bytes(const ScriptWalk& walk, Findings& findings) {
  Utf8Scan scan;
  bool ended = false;  // a Ctrl-Z was met
  int ctrl_z_line = 1;
  size_t after_ctrl_z = 0;  // bytes after the Ctrl-Z, which are never read
  walk.source.read_bytes([&](std::string_view block) {
    if (ended) {
      after_ctrl_z += block.size();
      return;
    }
    const size_t ctrl_z = block.find('\x1a');
    const std::string_view read_part = block.substr(0, ctrl_z);
    if (ctrl_z == std::string_view::npos) {
      scan.feed(read_part, false);
      return;
    }
    ended = true;
    after_ctrl_z = block.size() - ctrl_z - 1;
    scan.feed(read_part, true);
    ctrl_z_line = scan.line();
  });
  if (!ended) scan.feed({}, true);
  if (ended && after_ctrl_z > 0)
    findings.warn(ctrl_z_line, "a Ctrl-Z ends the script here: the " +
                                   plural(int(after_ctrl_z), "byte", "bytes") +
                                   " after it are never read");
  const int sequences = scan.sequences, malformed = scan.malformed;
  const int first_line = scan.first_line, unconvertible_line = scan.unconvertible_line;
  const bool byte_order_mark = scan.byte_order_mark;
  if (byte_order_mark)
    findings.warn(1,
                  "the file begins with a UTF-8 byte order mark, which is read as the first three "
                  "characters of line 1; remove it");
  if (sequences > 0 && malformed == 0) {
    const std::string& file = walk.settings.file_name;
    const std::string name = shell_word(file);
    std::string message =
        "the file looks like UTF-8, but scripts are read as code page 437, "
        "so these letters come out wrong; convert it with: iconv -f UTF-8 -t "
        "CP437 " +
        name + " > " + shell_word(file + ".cp437") + " && mv " + shell_word(file + ".cp437") + " " +
        name;
    if (unconvertible_line)
      message += " (line " + std::to_string(unconvertible_line) +
                 " holds a character that code page 437 lacks, where iconv stops: reword it first)";
    findings.warn(first_line, message);
  }
}

}  // namespace snug::authoring
