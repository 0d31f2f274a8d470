// A whole run on the headless console: an arbitrary script and arbitrary keys (the input format is
// described at replay_conversation in tests/support/fuzz_replay.h).
#include <cstddef>
#include <cstdint>

#include "report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto bytes = std::string_view(reinterpret_cast<const char*>(data), size);
  abort_on_faults(snug::fuzzing::replay_conversation(bytes).faults);
  return 0;
}
