// Where `--check` reads a script from, once for each pass it makes over it. A file is read again
// from its start for every pass, so nothing of it is held between passes and memory follows what
// the loader stores, not the file's size. Bytes handed over whole, and a pipe or FIFO, which can
// be read only once, are held (a FIFO as far as the loader keeps of its lines: read_script_bytes).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "script/script_reader.h"

namespace snug::authoring {

class ScriptSource {
 public:
  explicit ScriptSource(std::string bytes) : bytes_(std::move(bytes)) {}
  // Opens the file, or none with `error` saying why (as read_script_bytes says it).
  static std::optional<ScriptSource> open(const std::string& path, std::string& error);

  ScriptSource(ScriptSource&& other) noexcept;
  ScriptSource& operator=(ScriptSource&&) = delete;
  ScriptSource(const ScriptSource&) = delete;
  ~ScriptSource();

  // A reader from the script's first line. One pass at a time: a pass ends before the next starts.
  script::ScriptReader reader() const;
  // The script's bytes in order, a block at a time.
  void read_bytes(const std::function<void(std::string_view block)>& take) const;

 private:
  ScriptSource() = default;
  int fd_ = -1;                       // a regular file, read again for each pass
  std::optional<std::string> bytes_;  // or the bytes, held
};

}  // namespace snug::authoring
