// The report on arbitrary transcripts: reading them back and replaying their visits.
#include <cstddef>
#include <cstdint>

#include "report.h"
#include "support/fuzz_report_replay.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto bytes = std::string_view(reinterpret_cast<const char*>(data), size);
  abort_on_faults(snug::fuzzing::replay_transcript_report(bytes).faults);
  return 0;
}
