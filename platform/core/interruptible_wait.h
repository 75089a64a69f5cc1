// Waits on files and commands that the user can always cut short: each one
// polls its descriptors beside the back end's interrupt (its signal pipe),
// so that Ctrl-C, SIGTERM and SIGHUP end the run at once (the terminal
// restored) even while a printer or a command keeps the program waiting.
#pragma once

#include <poll.h>

#include <csignal>
#include <span>
#include <string>

#include "platform/backend.h"

namespace orrery {

// poll(2) on fds until one is ready or timeout_ms has passed (negative:
// no limit), answering the back end's interrupt meanwhile. The number of fds
// ready, 0 when the time ran out. May throw RunEnd.
int poll_interruptible(std::span<pollfd> fds, double timeout_ms, const WaitInterrupt& interrupt);

// Milliseconds on a clock that only moves forward.
double monotonic_ms();

// A wait of wait_ms as poll(2) and SDL's wait for an event take it: whole
// milliseconds, rounded up, since waking a fraction of a millisecond early
// would only spin round the loop, and at most a day; -1 (no limit) for an
// endless wait.
int poll_timeout_ms(double wait_ms);

// A time limit as a message gives it: "10 s", "0.5 s".
std::string seconds_text(double ms);

// Ignores SIGPIPE while it lives, so that writing to a reader that has gone
// fails with EPIPE instead of ending the program.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe();
  ~IgnoreSigpipe();
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction saved_ {};
};

}  // namespace orrery
