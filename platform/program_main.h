// The main of every program: options, settings, back end, the program's body,
// and the orderly end of the run whatever way it comes.
#pragma once

#include <span>
#include <string>

#include "platform/runtime.h"

namespace orrery {

struct ProgramInfo {
  const char* name;     // "balancer"
  const char* summary;  // one line for --help
  const char* usage;    // the command line, for --help ("balancer")
  // True for a program whose command line is data (clipview): only the exact
  // words --help and --version are options then.
  bool takes_command_line = false;
  // For such a program: whether a word names data of its own (clipview: a
  // library of that name is here). With it, -h is --help unless it names
  // data; without it, -h is always data.
  bool (*names_data)(const char* word) = nullptr;
};

// A program as an executable holds it: what it says of itself, and its body.
struct Program {
  ProgramInfo info;
  void (*body)(Runtime&);
};

// The body of a program that is one class, built on the Runtime and run.
template <class P>
void run_as(Runtime& rt) {
  P program(rt);
  program.run();
}

// Runs the program on a Runtime and returns the exit status: 0 for a normal
// end and for starting another program (which replaces this process when it
// can be found), 1 after a run-time failure or a setting refused, whose
// one-line message is printed on standard error after the terminal is
// restored, 2 for words the program does not take or no back end to run on,
// and 128 plus its number after a signal that ends the run.
int run_program(const Program& program, int argc, char** argv);

// How a run of several programs ended, for a starter that acts on it (the
// page, which offers to start the menu again).
struct RunEnding {
  const Program* last = nullptr;  // the program that ran last
  EndReason reason = EndReason::program;
  std::string failure;  // the failure's message, for EndReason::error
  // For EndReason::started: the program asked for, with its command line,
  // which this run did not hand over to (one it does not hold, or one given
  // words it answers as a process of its own would).
  std::string next_command;
};

// The loop of an executable that holds several programs: the first runs
// with the words given (what follows its name on the command line). A
// program that starts another of them hands over to it in this process, on
// the same back end and sound output, which stay open from the first
// program to the last; one that starts a program not among them is replaced
// by it, as run_program does. In script mode the whole run keeps one key
// script, log and dump. The exit status is that of the last program; how
// the run ended goes into `ending` when one is given.
int run_programs(std::span<const Program* const> programs, const Program& first, std::span<const std::string> words,
                 RunEnding* ending = nullptr);

}  // namespace orrery
