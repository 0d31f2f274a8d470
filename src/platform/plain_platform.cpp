#include "platform/plain_platform.h"

#include <unistd.h>

#include <cerrno>

#include <stdexcept>

#include "platform/system_clock.h"
#include "platform/tick_counter.h"

namespace snug::platform {

int PlainPlatform::read_key() { throw std::logic_error("line mode reads no keys"); }

LocalTime PlainPlatform::now() { return system_local_time(); }

uint32_t PlainPlatform::ticks() { return ticks_since_midnight(system_local_time().time); }

void PlainPlatform::notice(const std::string& utf8_text) {
  const std::string line = utf8_text + "\n";
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = ::write(STDERR_FILENO, line.data() + done, line.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += size_t(n);
  }
}

}  // namespace snug::platform
