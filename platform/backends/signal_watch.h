// The signals every run answers, whatever shows it (interrupt, terminate,
// hang-up, window resize, suspend and continue), each turned into a note and
// a byte on one pipe, so that a wait in poll(2) wakes at once and the work is
// done outside the handler. The other signals that end a program (SIGQUIT,
// SIGUSR1, SIGPIPE and the like, and the faults, SIGBUS and SIGSEGV among
// them) put the terminal back first, end the printer command that is
// running, and then end the program as they would have.
#pragma once

#include <termios.h>

#include <atomic>
#include <string>

namespace orrery {

struct SignalNotes {
  int end_signal = 0;  // SIGINT, SIGTERM or SIGHUP when one came (the first)
  bool resized = false;
  bool continued = false;  // after a stop: the screen needs painting again
};

// One at a time: it installs the handlers on construction and puts back
// what was there before on destruction.
class SignalWatch {
 public:
  SignalWatch();
  ~SignalWatch();
  SignalWatch(const SignalWatch&) = delete;
  SignalWatch& operator=(const SignalWatch&) = delete;

  // The end of the pipe to poll for reading.
  int wake_fd() const;

  // What came since the last call; the pipe is emptied. An ending signal
  // stays noted.
  SignalNotes take();

  // take(), and the end of the run (RunEnd, status 128 + the signal) when
  // an ending signal has come; nothing once the handlers are put back.
  SignalNotes take_or_end();

  // Empties the pipe and leaves the notes for take(): the ending signal
  // that has come, or 0. For a wait on something else that must not keep
  // waking for a note it does not answer.
  int drain();

  // Only the end of the run when an ending signal has come, without a
  // system call: for a back end that looks at every step.
  void end_if_ending() const;

  // For a wait that cannot poll the pipe itself (a thread that wakes
  // another wait when the pipe has something): the number of takes so far,
  // and a wait until it is no longer since.
  unsigned takes() const { return takes_.load(); }
  void wait_for_take(unsigned since) const { takes_.wait(since); }

  // What the suspend key does before the process stops: the bytes that
  // leave the full-screen mode, and the terminal modes of the shell. The
  // handler does it at once, before the shell sees the process stop.
  void prepare_suspend(const termios& shell_modes, std::string leave_screen);

  // What a continue after the suspend key does at once, when the program is
  // in the foreground again: the bytes that enter the full-screen mode and
  // the program's terminal modes, so that nothing is drawn on the shell's
  // screen before the repaint.
  void prepare_resume(const termios& program_modes, std::string enter_screen);

  // Puts back the signal actions that were there before.
  void restore();

 private:
  bool installed_ = false;
  std::atomic<unsigned> takes_{0};
};

}  // namespace orrery
