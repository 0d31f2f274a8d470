// The page's entry points into the program (web/page.js calls them through ccall).
#include <emscripten.h>

#include <string>

#include "lifecycle/web_program.h"
#include "platform/cp437.h"

extern "C" {

// One conversation on the page's screen; resolves (the call is asynchronous) with the exit
// status. A negative seed takes the seed from the clock.
EMSCRIPTEN_KEEPALIVE int snugchat_chat(const char* folder, const char* script, double seed,
                                       int delay) {
  snug::lifecycle::PageRun run;
  run.folder = folder;
  run.script = script;
  if (seed >= 0) run.seed = uint32_t(seed);
  run.delay = int16_t(delay);
  return snug::lifecycle::chat_in_page(run);
}

// The `--check` report of a script; valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* snugchat_check(const char* folder, const char* script) {
  static std::string report;
  report = snug::lifecycle::check_in_page(folder, script);
  return report.c_str();
}

// The Unicode code point of the glyph the PC shows for a character code, for the page's font.
EMSCRIPTEN_KEEPALIVE int snugchat_glyph(int code) {
  return int(snug::platform::cp437_to_unicode(uint8_t(code)));
}
}
