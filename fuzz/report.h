// How a fuzz target reports a fault that the sanitizers cannot see: it prints every fault the
// replay found and aborts, so libFuzzer keeps the input as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>

#include "support/fuzz_replay.h"

inline void abort_on_faults(const snug::fuzzing::Faults& faults) {
  if (faults.empty()) return;
  for (const auto& fault : faults) std::fprintf(stderr, "fault: %s\n", fault.c_str());
  std::abort();
}
