// How the program ends. Every ending (goodbye, close_bar, a start-up failure, a signal, a terminal
// that went away) throws ProgramExit with the exit status; the entry point catches it, so the
// terminal is restored and the status returned on every way out, and tests can run whole programs.
#pragma once

namespace snug {

struct ProgramExit {
  int status = 0;
};

}  // namespace snug
