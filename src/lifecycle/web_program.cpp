/*
 * Runs a conversation or a script check inside a browser page. Both first make the script's folder
 * the current one, which lasts beyond the call, so the script can be opened by its bare name.
 */
#include "lifecycle/web_program.h"

#include <unistd.h>

#include <exception>
#include <sstream>

#include "authoring/script_check.h"
#include "console/screen_chat_console.h"
#include "lifecycle/bar_scene.h"
#include "lifecycle/run_program.h"
#include "platform/web_platform.h"

namespace snug::lifecycle {

namespace {

// The run's current folder, so the script is opened and named as from the command line.
bool enter_folder(const std::string& folder, std::string& error) {
  if (::chdir(folder.c_str()) == 0) return true;
  error = "snugchat: cannot enter " + folder + "\n";
  return false;
}

}  // namespace

int chat_in_page(const PageRun& run) {
  platform::WebPlatform page;
  std::string error;
  if (!enter_folder(run.folder, error)) {
    page.notice(error);
    return 70;
  }
  Options options;
  options.script = run.script;
  // An absolute path, so the change of folder does not move the transcript.
  options.transcript = web_transcript_path;
  options.seed = run.seed;
  options.delay = run.delay;
  // The callback holds a reference to the page, which is declared first and so outlives the
  // console.
  console::ScreenChatConsole io(page, [&page](int16_t closed) { blink(page.cells(), closed); });
  try {
    return run_program(io, options);
  } catch (const std::exception& failure) {
    page.notice(std::string("snugchat: ") + failure.what());
    return 70;
  }
}

std::string check_in_page(const std::string& folder, const std::string& script) {
  std::string error;
  if (!enter_folder(folder, error)) return error;
  std::ostringstream out;
  // Output and errors share one stream, so the page gets both in the order written.
  authoring::run_check(script, {goodbye_line, close_bar_line}, out, out);
  return out.str();
}

}  // namespace snug::lifecycle
