// The ending signals (interrupt, terminate, hang-up) turned into an SDL quit
// event, so that a wait in SDL wakes at once and the run ends in order: the
// handler only writes a byte to a pipe, and a thread that sleeps on the pipe
// pushes the event.
#pragma once

#include <atomic>
#include <thread>

namespace orrery {

// One at a time: installs the handlers on construction and puts back what
// was there before on destruction.
class SignalRelay {
 public:
  SignalRelay();
  ~SignalRelay();
  SignalRelay(const SignalRelay&) = delete;
  SignalRelay& operator=(const SignalRelay&) = delete;

  // The first ending signal that came, or 0.
  int signal_received() const { return received_.load(); }

 private:
  void relay();

  int read_fd_ = -1;
  std::atomic<int> received_{0};
  std::thread thread_;
};

}  // namespace orrery
