// Bytes written to the terminal for each character Rufus types, over a scripted conversation:
// the real presenter turns the screen cells into terminal bytes at every present (the console
// presents before each wait, so once for every typed character), and the bytes are counted.
// Blinks, pauses, "*DELAY*" markers, word wrap, line breaks and the scrolling of his window are
// all in it; beside it stand the bytes of the typed glyphs alone.
#include <cstdio>
#include <string>

#include "common/state.h"
#include "console/screen_chat_console.h"
#include "engine/chat.h"
#include "lifecycle/bar_scene.h"
#include "lifecycle/run_program.h"
#include "platform/cp437.h"
#include "platform/headless_platform.h"
#include "platform/presenter.h"

namespace {

using namespace snug;

// The headless platform, but each present runs the presenter and counts what it would write,
// to Rufus's account while he says a line and to the user's otherwise.
class CountingPlatform : public platform::HeadlessPlatform {
 public:
  explicit CountingPlatform(platform::Shading shading) : presenter_(shading, 25) {}
  void present(int column, int row) override {
    HeadlessPlatform::present(column, row);
    const size_t bytes = presenter_.update(cells(), column, row).size();
    if (!scene_shown_) {
      // Start-up: the loading message, then the bar scene, which reaches the terminal with the
      // first character of the greeting.
      scene_bytes += bytes;
      scene_shown_ = rufus_speaking;
    } else if (rufus_speaking) {
      rufus_bytes += bytes;
      ++rufus_presents;
      // A present that rewrites much of the window: his window scrolled up by a row.
      if (bytes > 64) {
        large_bytes += bytes;
        ++large_presents;
      }
    } else {
      user_bytes += bytes;
    }
  }
  bool rufus_speaking = false;
  size_t scene_bytes = 0, rufus_bytes = 0, user_bytes = 0, rufus_presents = 0;
  size_t large_bytes = 0, large_presents = 0;

 private:
  platform::Presenter presenter_;
  bool scene_shown_ = false;
};

// The screen console, noting while Rufus speaks and what he types.
class CountingConsole : public console::ScreenChatConsole {
 public:
  explicit CountingConsole(CountingPlatform& platform)
      : ScreenChatConsole(platform, [&platform](int16_t closed) {
          lifecycle::blink(platform.cells(), closed);
        }),
        counting_(platform) {}
  void say(const Text& line, const console::RenderStep& render) override {
    counting_.rufus_speaking = true;
    ScreenChatConsole::say(line, [&](const Text& stored) {
      const Text typed = render(stored);
      for (size_t i = 0; i < typed.size();) {
        if (starts_with_ignoring_case(std::string_view(typed).substr(i), "*DELAY*")) {
          i += 7;
          continue;
        }
        const uint8_t c = uint8_t(typed[i++]);
        if (c < 32) continue;  // the line breaks of "*LF*" are controls, not glyphs
        ++characters;
        std::string glyph;
        platform::append_cp437_glyph(glyph, c);
        glyph_bytes += glyph.size();
      }
      return typed;
    });
    counting_.rufus_speaking = false;
  }
  size_t characters = 0, glyph_bytes = 0;

 private:
  CountingPlatform& counting_;
};

const char* const script =
    "; a conversation for counting bytes\n"
    "2\n"
    "Good *timeofday*. Come in out of the rain and warm yourself by the fire. What can I get "
    "you?\n"
    "Evening, *USER*. *DELAY*The usual?\n"
    "NOMATCH\n"
    "4\n"
    "I see. Go on, I'm listening; the night is young and the fire is warm.\n"
    "Is that so? Well, I never. Tell me more about the *object*.\n"
    "Hm.*LF*Another for you while you think it over?\n"
    "You don't say. *DELAY*And what did the *object* say to that?\n"
    "\n"
    "BEER\n"
    "*ALIAS* ALE\n"
    "3\n"
    "A pint of our best bitter, drawn from the wood: the *object* of kings, *USER*.\n"
    "The *keyword* here is brewed by my cousin in the valley, *next* or not.\n"
    "Cheers! Mind the step on your way out, it catches everyone after the third pint.\n"
    "\n"
    "WHISKY\n"
    "2\n"
    "A fine drop. Eighteen years in the cask, and worth every one of them.\n"
    "Water with it, or as it comes? Some say a drop of water opens it up.\n";

void count(platform::Shading shading, const char* name) {
  CountingPlatform platform(shading);
  CountingConsole io(platform);
  for (const char* line :
       {"A beer please", "what is the ale like", "and a whisky", "tell me about your cousin",
        "really", "the weather is awful tonight", "one more beer", "I should go", "whisky again",
        "nothing", "bye"})
    platform.type(std::string(line) + "\r");
  lifecycle::Options options;
  options.script_bytes = script;
  options.transcript = "/dev/null";
  options.seed = 12345;
  options.delay = 90;
  const int status = lifecycle::run_program(io, options);
  std::printf("%s terminal, %zu characters typed by Rufus (exit status %d):\n", name,
              io.characters, status);
  std::printf("  written while he types: %zu bytes, %.2f bytes per character (%zu presents)\n",
              platform.rufus_bytes, double(platform.rufus_bytes) / double(io.characters),
              platform.rufus_presents);
  std::printf("    of which %zu presents of more than 64 bytes (the window scrolling): %zu bytes;\n"
              "    the other presents: %.2f bytes per character\n",
              platform.large_presents, platform.large_bytes,
              double(platform.rufus_bytes - platform.large_bytes) / double(io.characters));
  std::printf("  the glyphs alone:       %zu bytes, %.2f bytes per character\n", io.glyph_bytes,
              double(io.glyph_bytes) / double(io.characters));
  std::printf("  (start-up, the bar scene with the greeting's first character: %zu bytes;\n"
              "   the user's typing and the ending: %zu bytes)\n",
              platform.scene_bytes, platform.user_bytes);
}

}  // namespace

int main() {
  count(platform::Shading::colour, "colour");
  count(platform::Shading::monochrome, "monochrome");
  return 0;
}
