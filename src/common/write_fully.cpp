/*
 * Loops over write(2), dropping from the view what each call took, until nothing is left.
 */
#include "common/write_fully.h"

#include <unistd.h>

#include <cerrno>

namespace snug {

bool write_fully(int fd, std::string_view bytes) {
  // Empty input succeeds without a call.
  while (!bytes.empty()) {
    const ssize_t count = ::write(fd, bytes.data(), bytes.size());
    if (count > 0)
      bytes.remove_prefix(size_t(count));
    else if (!(count < 0 && errno == EINTR))
      return false;
  }
  return true;
}

}  // namespace snug
