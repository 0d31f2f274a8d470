// What the process makes sure of before it opens anything: descriptors 0, 1 and 2 are open, so
// that no file the program opens becomes standard output or error by accident (the transcript
// receiving Rufus's lines or the trace), and a reader that goes away never kills it by SIGPIPE.
#pragma once

namespace snug::platform {

// Reopens each of standard input, output and error that is closed on /dev/null.
void open_standard_descriptors();

// Writes to a pipe or FIFO whose reader has gone fail with EPIPE instead of ending the program:
// the writer decides what a lost reader means (a lost transcript record, a conversation over).
void ignore_broken_pipes();

}  // namespace snug::platform
