// A command run to its end with a text on its standard input (a printer
// command): no shell, a process group of its own, its standard output
// discarded and its error output kept for the message of a failure.
#pragma once

#include <string>
#include <vector>

#include "platform/backend.h"

namespace orrery {

struct CommandRun {
  int start_error = 0;    // an errno when the command could not start (ENOENT: no such command)
  bool finished = false;  // it ended in its time
  int status = 0;         // as waitpid(2) gives it, once finished
  std::string error_output;  // the start of it, at most 64 KiB
};

// Runs words[0] (looked for on PATH) with the other words as its arguments
// and text on its standard input. The command has timeout_ms from its last
// progress in reading its input, and then timeout_ms from the end of its
// input, to finish; one that has not is killed with everything it started.
// The interrupt cuts every wait short (it may throw RunEnd; the command is
// killed then too).
CommandRun run_with_input(const std::vector<std::string>& words, const std::string& text, double timeout_ms,
                          const WaitInterrupt& interrupt);

}  // namespace orrery
