// Line mode: the conversation on standard input and output, for pipes, scripts and authors
// trying a script. Each input line is one line the user sends; each of Rufus's lines is printed as
// "RUFUS> " and the line. Start-up and transcript are those of the full-screen program.
#pragma once

#include <cstdio>

#include "console/chat_console.h"

namespace snug::console {

// What the line editor would have made of a line typed on the keyboard: code page 437 bytes from
// UTF-8 (characters without a code dropped), control characters dropped, at most `limit`
// characters, and the editor's single space for an empty line.
Text user_line_from_utf8(std::string_view utf8, size_t limit);

// Rufus's finished line as line mode shows it: "*DELAY*" markers gone, the line breaks of "*LF*"
// as line breaks with the lines after them indented under the first one's text (so only the first
// line of an answer starts with "RUFUS> "), UTF-8 throughout, and no trailing line breaks.
std::string rufus_line_for_display(const Text& line);

// Start-up text (the loading message, the failures) as line mode prints it: without the carriage
// returns the screen needs, which would reach a pipe or file as stray bytes.
std::string message_for_display(const Text& text);

class LineChatConsole : public ChatConsole {
 public:
  LineChatConsole(platform::Platform& platform, std::FILE* in, std::FILE* out)
      : platform_(platform), in_(in), out_(out) {}

  void prepare() override {}
  void print_stdout(const Text& text) override { write(message_for_display(text)); }
  void print_console(const Text& text) override { write(message_for_display(text)); }
  platform::ScreenCells* screen() override { return nullptr; }
  void say(const Text& line, const RenderStep& render) override;
  // End of input reads as "BYE".
  void read_line(Text& input_line) override;
  void restore_screen() override {}
  platform::Platform& platform() override { return platform_; }

 private:
  void write(const std::string& bytes);
  int next_input_byte();  // the next byte of input, or EOF


  platform::Platform& platform_;
  std::FILE* in_;
  std::string input_;          // bytes read from the input's descriptor and not yet taken
  size_t input_position_ = 0;
  std::FILE* out_;
};

}  // namespace snug::console
