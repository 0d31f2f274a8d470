#pragma once

#include <string_view>

namespace snug {

// Writes all the bytes to the descriptor, finishing short writes and retrying interrupted ones.
// False when a write fails; errno then says why.
bool write_fully(int fd, std::string_view bytes);

}  // namespace snug
