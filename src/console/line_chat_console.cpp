#include "console/line_chat_console.h"

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/program_exit.h"

#include "console/screen_chat_console.h"
#include "platform/cp437_text.h"

namespace snug::console {

namespace {
constexpr std::string_view speaker_tag = "RUFUS> ";
}  // namespace

namespace {

// Adds to the line what the editor would keep of some UTF-8 (whole characters): code page 437
// bytes, control characters dropped, no more than `limit` in all.
void keep_as_the_editor_would(Text& line, std::string_view utf8, size_t limit) {
  for (char c : platform::utf8_to_cp437(utf8)) {
    if (uint8_t(c) < 32 || uint8_t(c) == 127) continue;  // the editor ignores control keys
    if (line.size() == limit) break;
    line += c;
  }
}

bool continuation_byte(char c) { return (uint8_t(c) & 0xC0) == 0x80; }

}  // namespace

Text user_line_from_utf8(std::string_view utf8, size_t limit) {
  Text line;
  keep_as_the_editor_would(line, utf8, limit);  // a carriage return before the line feed is a control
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
  std::fflush(out_);
  const int fd = fileno(out_);
  if (fd < 0) {  // a stream without a descriptor (a test's memory stream)
    std::fwrite(bytes.data(), 1, bytes.size(), out_);
    return;
  }
  // Straight to the descriptor, so an interrupted or failed write is known to the byte.
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (count > 0) {
      done += size_t(count);
    } else if (count < 0 && errno == EINTR) {
      platform_.honour_signals();  // a signal: act on it (it may end the run), then go on
    } else if (count < 0 && (errno == EPIPE || errno == EIO)) {
      // Nobody is left to read the conversation: it ends as when a terminal hangs up.
      throw ProgramExit{128 + SIGHUP};
    } else {
      return;  // a full disk, say: the line is lost, the conversation goes on
    }
  }
}

void LineChatConsole::say(const Text& line, const RenderStep& render) {
  write(std::string(speaker_tag) + rufus_line_for_display(render(line)) + "\n");
}

int LineChatConsole::next_input_byte() {
  if (input_position_ < input_.size()) return uint8_t(input_[input_position_++]);
  const int fd = fileno(in_);
  if (fd < 0) return std::fgetc(in_);  // a stream without a descriptor (a test's memory stream)
  // Read from the descriptor, waiting in a way that a signal always ends: one that comes just
  // before the wait still wakes it.
  input_.resize(4096);
  input_position_ = 0;
  for (;;) {
    platform_.wait_readable(fd);
    const ssize_t count = ::read(fd, input_.data(), input_.size());
    if (count > 0) {
      input_.resize(size_t(count));
      return uint8_t(input_[input_position_++]);
    }
    if (count < 0 && errno == EINTR) {
      platform_.honour_signals();
      continue;
    }
    input_.clear();
    return EOF;  // the end of the input, or a read that fails: both end the conversation
  }
}

void LineChatConsole::read_line(Text& input_line) {
  // The line is converted a block at a time as it is read, and once the editor's limit is reached
  // the rest is read and dropped: a line that never ends (a pasted file, /dev/zero) costs no memory.
  constexpr size_t block = 4096;
  Text line;
  std::string pending;  // bytes read and not yet converted
  bool any = false;
  int c;
  while ((c = next_input_byte()) != EOF) {
    any = true;
    if (c == '\n') break;
    if (line.size() >= input_limit) continue;
    // Converted only before the start of a character, so no character is cut in two: before a
    // byte that begins one, or after three continuation bytes, past which none can continue.
    if (pending.size() >= block &&
        (!continuation_byte(char(c)) ||
         std::all_of(pending.end() - 3, pending.end(), continuation_byte))) {
      keep_as_the_editor_would(line, pending, input_limit);
      pending.clear();
    }
    pending += char(c);
  }
  if (!any) {
    input_line = "BYE";
    return;
  }
  keep_as_the_editor_would(line, pending, input_limit);
  if (line.empty()) line.assign(1, ' ');  // the editor's starting space
  input_line = std::move(line);
}

}  // namespace snug::console
