// `snugchat --dump`: the tables a script loads into, as the conversation will see them: after the
// load-time markers and the shuffles, in the order the answers will be given.
#pragma once

#include <iosfwd>
#include <string>

namespace snug::authoring {

// Writes the tables of the script's bytes, loaded at `hour` (which "*timeofday*" depends on).
void dump_script(const std::string& bytes, int hour, std::ostream& out);

// The whole `--dump` run. Returns 0, or 2 when the file cannot be read (told on `err`).
int run_dump(const std::string& path, int hour, std::ostream& out, std::ostream& err);

}  // namespace snug::authoring
