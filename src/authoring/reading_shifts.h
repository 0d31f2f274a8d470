// Finding where a stray or missing line shifts the reading of a script: the format is read by
// position, so one blank line too many, a comment in the wrong place or a wrong count makes the
// loader read every line after it as something else, until a rule happens to be read as meant
// again. Each shift is told once, where it starts, instead of as a warning for each line after it.
#pragma once

#include <vector>

#include "authoring/check_walk.h"

namespace snug::authoring {

std::vector<ReadingShift> find_reading_shifts(const ScriptWalk& walk);

}  // namespace snug::authoring
