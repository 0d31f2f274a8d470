// The key decoder on arbitrary terminal bytes, with time passing between them.
#include <cstddef>
#include <cstdint>

#include "report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto bytes = std::string_view(reinterpret_cast<const char*>(data), size);
  abort_on_faults(snug::fuzzing::replay_key_decoder(bytes).faults);
  return 0;
}
