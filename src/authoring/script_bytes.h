// Reading a script file whole for the author's tools, with the reason when it cannot be read
// (the conversation itself only says that it could not open the file).
#pragma once

#include <optional>
#include <string>

namespace snug::authoring {

// The file's bytes, or none with `error` saying why (a missing file, a folder, a read error).
std::optional<std::string> read_script_bytes(const std::string& path, std::string& error);

}  // namespace snug::authoring
