// The conversation on the screen: Rufus's lines typed into the window inside his box, the user's
// line edited in the window inside the box titled "You".
#pragma once

#include "console/chat_console.h"
#include "console/type_line.h"
#include "platform/console.h"

namespace snug::console {

// The two windows, screen columns and rows, inclusive.
inline constexpr platform::WindowEdges rufus_window{48, 2, 79, 9};
inline constexpr platform::WindowEdges user_window{48, 15, 79, 22};
inline constexpr uint16_t input_limit = 999;

class ScreenChatConsole : public ChatConsole {
 public:
  ScreenChatConsole(platform::Platform& platform, BlinkStep blink)
      : platform_(platform), console_(platform), blink_(std::move(blink)) {}

  void prepare() override;
  // Shown at once: a start-up failure ends the run right after its message.
  void print_stdout(const Text& text) override {
    console_.print_stdout(text);
    console_.present();
  }
  // Shown at once too, with the cursor after it: the run may end right after this as well.
  void print_console(const Text& text) override {
    console_.cputs(text);
    console_.present();
  }
  platform::ScreenCells* screen() override { return &platform_.cells(); }
  void say(const Text& line, const RenderStep& render) override;
  void read_line(Text& input_line) override;
  void restore_screen() override;
  platform::Platform& platform() override { return platform_; }

  platform::Console& console() { return console_; }

 private:
  platform::Platform& platform_;
  platform::Console console_;
  BlinkStep blink_;
};

}  // namespace snug::console
