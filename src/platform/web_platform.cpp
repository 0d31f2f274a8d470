#include "platform/web_platform.h"

#include <emscripten.h>

#include <string>

#include "common/program_exit.h"
#include "platform/browser_keys.h"
#include "platform/system_clock.h"
#include "platform/tick_counter.h"

// The page's functions (web/page.js sets them on the module as `page`). Synchronous calls into
// the page only; nothing calls back into the program while it is suspended.
// clang-format off
EM_JS(void, page_present, (const uint8_t* cells, int column, int row), {
  Module.page.present(HEAPU8.subarray(cells, cells + 4000), column, row);
});
EM_JS(void, page_store_transcript, (), { Module.page.storeTranscript(); });
EM_JS(void, page_beep, (), { Module.page.beep(); });
EM_JS(void, page_notice, (const char* text), { Module.page.notice(UTF8ToString(text)); });
// The next input the page holds: its kind ('k' for a key's name, 'p' for pasted text, 0 for none)
// and, once its length is known, its UTF-8 text.
EM_JS(int, page_input_kind, (), { return Module.page.inputKind(); });
EM_JS(int, page_input_length, (), { return lengthBytesUTF8(Module.page.inputText()); });
EM_JS(void, page_take_input, (char* out, int size), {
  stringToUTF8(Module.page.takeInput(), out, size);
});
EM_JS(int, page_stop_requested, (), { return Module.page.stopRequested() ? 1 : 0; });
// Suspends the program until the page has input (or is ending the run), or until `ms` pass when
// `ms` is not negative.
EM_ASYNC_JS(void, page_wait, (double ms), { await Module.page.wait(ms); });
// clang-format on

namespace snug::platform {

void WebPlatform::present(int cursor_column, int cursor_row) {
  page_present(cells_.data(), cursor_column, cursor_row);
}

void WebPlatform::stopped() {
  page_store_transcript();
  throw ProgramExit{stopped_by_page_status};
}

void WebPlatform::take_page_keys() {
  while (const int kind = page_input_kind()) {
    std::string text(size_t(page_input_length()) + 1, '\0');
    page_take_input(text.data(), int(text.size()));
    text.resize(text.size() - 1);
    const auto codes = kind == 'p' ? key_codes_for_pasted_text(text) : key_codes_for_dom_key(text);
    keys_.insert(keys_.end(), codes.begin(), codes.end());
  }
}

int WebPlatform::read_key() {
  while (true) {
    if (page_stop_requested()) stopped();
    take_page_keys();
    if (!keys_.empty()) {
      const int key = keys_.front();
      keys_.pop_front();
      return key;
    }
    page_store_transcript();
    page_wait(-1);
  }
}

void WebPlatform::wait_ms(unsigned duration_ms) {
  // Each wait ends a fixed time after the end of the one before, so the time spent drawing does
  // not add up over a typed line; after a pause for the user the pacing starts afresh.
  double now = emscripten_get_now();
  if (!waits_paced_ || now - wait_deadline_ms_ > 100) wait_deadline_ms_ = now;
  waits_paced_ = true;
  wait_deadline_ms_ += duration_ms;
  page_store_transcript();
  while (true) {
    if (page_stop_requested()) stopped();
    now = emscripten_get_now();
    if (now >= wait_deadline_ms_) return;
    page_wait(wait_deadline_ms_ - now);
  }
}

void WebPlatform::beep() { page_beep(); }

LocalTime WebPlatform::now() { return system_local_time(); }

uint32_t WebPlatform::ticks() { return ticks_since_midnight(system_local_time().time); }

void WebPlatform::notice(const std::string& utf8_text) { page_notice(utf8_text.c_str()); }

}  // namespace snug::platform
