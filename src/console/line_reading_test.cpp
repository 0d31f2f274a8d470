// Line mode reads each line as the editor would keep it, a block at a time: the result is that of
// converting the whole line at once, wherever a character falls against a block's edge.
#include <gtest/gtest.h>

#include <cstdio>

#include "console/line_chat_console.h"
#include "console/screen_chat_console.h"
#include "platform/plain_platform.h"

namespace snug::console {
namespace {

Text read_one_line(const std::string& input) {
  std::FILE* in = fmemopen(const_cast<char*>(input.data()), input.size(), "r");
  platform::PlainPlatform platform;
  LineChatConsole io(platform, in, stdout);
  Text line = " ";
  io.read_line(line);
  std::fclose(in);
  return line;
}

TEST(LineReading, ALongLineIsKeptAsTheEditorWouldKeepItWhole) {
  const std::string e_acute = "\xc3\xa9", euro = "\xe2\x82\xac", emoji = "\xf0\x9f\x8d\xba";
  const std::vector<std::string> lines = {
      // Multi-byte characters across every block edge, then past the editor's limit.
      [&] { std::string s(4095, 'a'); for (int i = 0; i < 3000; ++i) s += e_acute + euro; return s; }(),
      // Control characters and characters without a code fill blocks without keeping anything.
      std::string(10000, '\x01') + std::string(20000 * 4, '\0') + "kept",
      [&] { std::string s; for (int i = 0; i < 5000; ++i) s += emoji; return s + "end"; }(),
      // Stray continuation bytes, any number of them in a row.
      std::string(9000, '\x80') + "after",
      std::string(3, '\x80') + e_acute + std::string(4093, 'b') + "\xc3" + "\xa9\r",
  };
  for (const std::string& line : lines)
    EXPECT_EQ(read_one_line(line + "\nnext\n"), user_line_from_utf8(line, input_limit))
        << line.substr(0, 40);
}

TEST(LineReading, EndOfInputReadsAsBye) { EXPECT_EQ(read_one_line(""), "BYE"); }

}  // namespace
}  // namespace snug::console
