// SDL's wait for an event cannot poll the signal pipe, so a thread does:
// when the pipe has something, it pushes an event of its own, which wakes
// the wait, and sleeps until the back end has taken the notes. The pipe is
// only looked at here, never read, so that the core's waits on a printer or
// a command still see it.
#pragma once

#include <SDL_events.h>

#include <atomic>
#include <thread>

#include "platform/backends/signal_watch.h"

namespace orrery {

class SignalWaker {
 public:
  // Watches the pipe of watch, which outlives this.
  explicit SignalWaker(SignalWatch& watch);
  ~SignalWaker();
  SignalWaker(const SignalWaker&) = delete;
  SignalWaker& operator=(const SignalWaker&) = delete;

  // The type of the event that says signals have come.
  Uint32 event_type() const { return event_type_; }

 private:
  void run();

  SignalWatch& watch_;
  Uint32 event_type_ = 0;
  int stop_read_fd_ = -1;
  int stop_write_fd_ = -1;
  std::atomic<bool> stopping_{false};
  std::thread thread_;
};

}  // namespace orrery
