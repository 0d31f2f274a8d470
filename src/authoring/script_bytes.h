// Reading a script file whole for the author's tools, with the reason when it cannot be read
// (the conversation itself only says that it could not open the file).
#pragma once

#include <optional>
#include <string>

namespace snug::authoring {

// The file's bytes, or none with `error` saying why (a missing file, a folder, a device, a read
// error). Files a script cannot be read from are refused as the conversation refuses them. Of a
// line longer than the loader keeps (script::script_line_cap), only one character more than it
// keeps is held, so the loader still sees that the line was cut; carriage returns and NUL bytes,
// which the loader drops, are held up to twice that in a line. So no line without end can exhaust
// memory.
std::optional<std::string> read_script_bytes(const std::string& path, std::string& error);
// The same from a descriptor already open (from ScriptReader::open_file), which it closes.
std::optional<std::string> read_script_bytes(int fd, std::string& error);

}  // namespace snug::authoring
