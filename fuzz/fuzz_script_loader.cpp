// The script loader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "report.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto bytes = std::string_view(reinterpret_cast<const char*>(data), size);
  abort_on_faults(snug::fuzzing::replay_script_load(bytes).faults);
  return 0;
}
