#include "platform/plain_platform.h"

#include <unistd.h>


#include <stdexcept>

#include "common/write_fully.h"
#include "platform/system_clock.h"
#include "platform/tick_counter.h"

namespace snug::platform {

int PlainPlatform::read_key() { throw std::logic_error("line mode reads no keys"); }

LocalTime PlainPlatform::now() { return system_local_time(); }

uint32_t PlainPlatform::ticks() { return ticks_since_midnight(system_local_time().time); }

void PlainPlatform::notice(const std::string& utf8_text) {
  write_fully(STDERR_FILENO, utf8_text + "\n");
}

}  // namespace snug::platform
