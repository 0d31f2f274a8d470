#include "platform/plain_platform.h"

#include <signal.h>
#include <unistd.h>

#include <iterator>
#include <stdexcept>

#include "common/program_exit.h"

#include "common/write_fully.h"
#include "platform/system_clock.h"
#include "platform/tick_counter.h"

namespace snug::platform {

namespace {

constexpr int ending_signals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
volatile sig_atomic_t pending[std::size(ending_signals)];
struct sigaction previous[std::size(ending_signals)];
bool caught[std::size(ending_signals)];

extern "C" void record_ending_signal(int signal_number) {
  for (size_t i = 0; i < std::size(ending_signals); ++i)
    if (ending_signals[i] == signal_number) pending[i] = 1;
}

}  // namespace

void PlainPlatform::catch_ending_signals() {
  if (catching_) return;
  catching_ = true;
  for (size_t i = 0; i < std::size(ending_signals); ++i) {
    pending[i] = 0;
    struct sigaction action {};
    action.sa_handler = record_ending_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a blocked read or write returns EINTR at once
    sigaction(ending_signals[i], nullptr, &previous[i]);
    caught[i] = previous[i].sa_handler != SIG_IGN;
    if (caught[i]) sigaction(ending_signals[i], &action, nullptr);
  }
}

PlainPlatform::~PlainPlatform() {
  if (!catching_) return;
  for (size_t i = 0; i < std::size(ending_signals); ++i)
    if (caught[i]) sigaction(ending_signals[i], &previous[i], nullptr);
}

void PlainPlatform::honour_signals() {
  for (size_t i = 0; i < std::size(ending_signals); ++i)
    if (pending[i]) {
      pending[i] = 0;
      throw ProgramExit{128 + ending_signals[i]};
    }
}

int PlainPlatform::read_key() { throw std::logic_error("line mode reads no keys"); }

LocalTime PlainPlatform::now() { return system_local_time(); }

uint32_t PlainPlatform::ticks() { return ticks_since_midnight(system_local_time().time); }

void PlainPlatform::notice(const std::string& utf8_text) {
  write_fully(STDERR_FILENO, utf8_text + "\n");
}

}  // namespace snug::platform
