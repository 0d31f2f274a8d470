// The presenter on arbitrary screens, its bytes read back by a terminal that knows only the
// presenter's own escape vocabulary (the input format is described at replay_presenter in
// tests/support/fuzz_replay.h).
#include <cstddef>
#include <cstdint>

#include "report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto bytes = std::string_view(reinterpret_cast<const char*>(data), size);
  abort_on_faults(snug::fuzzing::replay_presenter(bytes).faults);
  return 0;
}
