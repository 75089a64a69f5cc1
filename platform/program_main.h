// The main of every program: options, settings, back end, the program's body,
// and the orderly end of the run whatever way it comes.
#pragma once

#include <functional>

#include "platform/runtime.h"

namespace orrery {

struct ProgramInfo {
  const char* name;     // "balancer"
  const char* summary;  // one line for --help
  const char* usage;    // the command line, for --help ("balancer")
  // True for a program whose command line is data (clipview): only the exact
  // words --help and --version are options then.
  bool takes_command_line = false;
};

// Runs body on a Runtime and returns the exit status: 0 for a normal end and
// for starting another program (which replaces this process when it can be
// found), 1 after a run-time failure, whose one-line message is printed on
// standard error after the terminal is restored.
int run_program(const ProgramInfo& info, int argc, char** argv,
                const std::function<void(Runtime&)>& body);

}  // namespace orrery
