#pragma once

namespace snug::lifecycle {

// The whole program: options, start-up, the conversation and every ending. Returns the exit status.
int program_main(int argc, char** argv);

}  // namespace snug::lifecycle
