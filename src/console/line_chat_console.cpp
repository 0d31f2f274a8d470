#include "console/line_chat_console.h"

#include <signal.h>

#include <cerrno>

#include "common/program_exit.h"

#include "console/screen_chat_console.h"
#include "platform/cp437_text.h"

namespace snug::console {

namespace {
constexpr std::string_view speaker_tag = "RUFUS> ";
}  // namespace

Text user_line_from_utf8(std::string_view utf8, size_t limit) {
  if (!utf8.empty() && utf8.back() == '\r') utf8.remove_suffix(1);
  Text line;
  for (char c : platform::utf8_to_cp437(utf8)) {
    if (uint8_t(c) < 32 || uint8_t(c) == 127) continue;  // the editor ignores control keys
    if (line.size() == limit) break;
    line += c;
  }
  if (line.empty()) line.assign(1, ' ');  // the editor's starting space
  return line;
}

std::string rufus_line_for_display(const Text& line) {
  Text shown;
  for (size_t i = 0; i < line.size();) {
    if (starts_with_ignoring_case(std::string_view(line).substr(i), "*DELAY*")) {
      i += 7;
    } else if (line[i] == '\n') {
      shown += '\n';
      i += (i + 1 < line.size() && line[i + 1] == '\r') ? 2 : 1;
    } else {
      shown += line[i++];
    }
  }
  while (!shown.empty() && (shown.back() == '\n' || shown.back() == '\r')) shown.pop_back();
  // Line breaks stay line breaks; every other byte becomes its glyph, so nothing from a script
  // reaches the terminal as a control sequence.
  std::string utf8;
  size_t start = 0;
  for (size_t end = 0; end != Text::npos; start = end + 1) {
    end = shown.find('\n', start);
    const std::string_view part = std::string_view(shown).substr(start, end - start);
    if (start > 0) utf8 += part.empty() ? "\n" : "\n" + std::string(speaker_tag.size(), ' ');
    utf8 += platform::cp437_to_utf8(part);
  }
  return utf8;
}

std::string message_for_display(const Text& text) {
  std::string shown = text;
  std::erase(shown, '\r');
  return shown;
}

void LineChatConsole::write(const std::string& bytes) {
  if (std::fwrite(bytes.data(), 1, bytes.size(), out_) == bytes.size() && std::fflush(out_) == 0)
    return;
  // Nobody is left to read the conversation: it ends as when a terminal hangs up.
  if (errno == EPIPE || errno == EIO) throw ProgramExit{128 + SIGHUP};
  std::clearerr(out_);
}

void LineChatConsole::say(const Text& line, const RenderStep& render) {
  write(std::string(speaker_tag) + rufus_line_for_display(render(line)) + "\n");
}

void LineChatConsole::read_line(Text& input_line) {
  std::string raw;
  int c;
  bool any = false;
  while ((c = std::fgetc(in_)) != EOF) {
    any = true;
    if (c == '\n') break;
    raw += char(c);
  }
  if (!any) {
    input_line = "BYE";
    return;
  }
  input_line = user_line_from_utf8(raw, input_limit);
}

}  // namespace snug::console
