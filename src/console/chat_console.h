// What the rest of the program needs from the console: show Rufus's lines, read the user's, and
// the plain screen of start-up and the endings. Two consoles: the bar scene on a screen
// (screen_chat_console) and line mode on standard input and output (line_chat_console). The
// conversation runs through the same code with either.
#pragma once

#include <functional>

#include "common/text.h"
#include "platform/platform.h"

namespace snug::console {

// The render step of a line: from its stored text to the finished line that is typed.
using RenderStep = std::function<Text(const Text& stored)>;

class ChatConsole {
 public:
  virtual ~ChatConsole() = default;

  // Light grey on black and a cleared screen.
  virtual void prepare() = 0;
  // Text on standard output, not through the console window.
  virtual void print_stdout(const Text& text) = 0;
  // Text through the console window at its cursor.
  virtual void print_console(const Text& text) = 0;
  // The screen cells the bar scene is copied into; null when the console has no screen.
  virtual platform::ScreenCells* screen() = 0;

  // Says a line in Rufus's window: places the cursor, renders, types, ends the line.
  virtual void say(const Text& line, const RenderStep& render) = 0;
  // Reads the user's next line into input_line (which holds its starting text).
  virtual void read_line(Text& input_line) = 0;

  // The whole screen cleared, the cursor at column 1 of row 18, light grey on black.
  virtual void restore_screen() = 0;

  virtual platform::Platform& platform() = 0;
};

}  // namespace snug::console
