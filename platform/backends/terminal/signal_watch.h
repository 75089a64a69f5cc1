// The signals an interactive run answers (interrupt, terminate, hang-up,
// window resize, suspend and continue), each turned into a note and a byte
// on a pipe, so that a wait in poll(2) wakes at once and the work is done
// outside the handler.
#pragma once

namespace orrery {

struct SignalNotes {
  int end_signal = 0;  // SIGINT, SIGTERM or SIGHUP when one came (the first)
  bool resized = false;
  bool suspend = false;
  bool continued = false;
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

  // Stops the process as the suspend key asks, with the default action,
  // and returns when it is continued.
  void stop_now();

  // Puts back the signal actions that were there before.
  void restore();

 private:
  bool installed_ = false;
};

}  // namespace orrery
