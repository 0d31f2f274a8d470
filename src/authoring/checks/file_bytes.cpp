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

}  // namespace

void check_file_bytes(const ScriptWalk& walk, Findings& findings) {
  const std::string& bytes = walk.bytes;
  const size_t ctrl_z = bytes.find('\x1a');
  const std::string_view read_part = std::string_view(bytes).substr(0, ctrl_z);
  const auto line_at = [&](size_t position) {
    return 1 + int(std::count(bytes.begin(), bytes.begin() + std::ptrdiff_t(position), '\n'));
  };
  if (ctrl_z != std::string::npos && ctrl_z + 1 < bytes.size())
    findings.warn(line_at(ctrl_z), "a Ctrl-Z ends the script here: the " +
                                       plural(int(bytes.size() - ctrl_z - 1), "byte", "bytes") +
                                       " after it are never read");

  // UTF-8 rather than code page 437: multi-byte sequences that are all well formed. A code page
  // 437 script with letters such as é (130) almost never forms one by chance.
  int sequences = 0, malformed = 0, first_line = 0, unconvertible_line = 0;
  const bool byte_order_mark = read_part.starts_with("\xEF\xBB\xBF");
  for (size_t i = byte_order_mark ? 3 : 0; i < read_part.size();) {
    const auto lead = static_cast<unsigned char>(read_part[i]);
    if (lead < 0x80) {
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
    bool ok = length > 0 && i + length <= read_part.size();
    for (size_t k = 1; ok && k < length; ++k) {
      const auto c = static_cast<unsigned char>(read_part[i + k]);
      ok = k == 1 ? (c >= low && c <= high) : (c >= 0x80 && c <= 0xBF);
      code = (code << 6) | (c & 0x3F);
    }
    if (!ok) {
      ++malformed;
      ++i;
      continue;
    }
    ++sequences;
    if (!first_line) first_line = line_at(i);
    if (!unconvertible_line && !platform::unicode_to_cp437(code)) unconvertible_line = line_at(i);
    i += length;
  }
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
