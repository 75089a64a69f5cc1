// How a run of a program ends other than by returning from its body.
#pragma once

#include <stdexcept>

#include "platform/base/types.h"

namespace orrery {

// A run-time failure: a missing input file, a read past the end, a name the
// system refuses, a printer job that cannot be delivered. It ends the program
// with one clear line on standard error; the message names the file and the
// cause ("cannot open UTILITY.DAT: no such file").
class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The printer could not take or deliver a job. A program that wants to keep
// its data can catch this one and tell the user; otherwise it ends the run
// like any other failure.
class PrinterFailure : public Failure {
 public:
  using Failure::Failure;
};

// The program cannot run the way it was started (no terminal and no display
// to show it on): reported like any failure, but with exit status 2, as a
// wrong option is.
class StartFailure : public Failure {
 public:
  using Failure::Failure;
};

enum class EndReason {
  keys,     // script mode: the program asked for a key and the script had none left
  time,     // script mode: the trailing wait of the script ran out
  started,  // the program called start_program
  program,  // the program ended by itself
  error,    // a run-time failure
  limit,    // script mode: one hour of virtual time passed
  signal,   // Ctrl-C, SIGTERM or SIGHUP (or, interactive, the window closed)
};

// Thrown by the services to end the run (end_program, start_program, the end
// of a key script, a signal). Deliberately not a std::exception: programs do
// not catch it; the program runner does.
struct RunEnd {
  EndReason reason = EndReason::program;
  Text next_program;  // for EndReason::started
  int status = 0;
};

const char* end_reason_name(EndReason reason);

}  // namespace orrery
