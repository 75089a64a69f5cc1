// What the interactive back ends share: time from the steady clock and the
// clock of the day, every way of letting time pass done by one wait of the
// back end's own, which delivers keys meanwhile, and the signals that every
// wait answers, the core's waits on files and commands too.
#pragma once

#include <chrono>
#include <limits>

#include "platform/backend.h"
#include "platform/backends/signal_watch.h"
#include "platform/core/local_clock.h"

namespace orrery {

class RealTimeBackend : public Backend {
 public:
  void wait_for_key(KeySink& keys) final { wait_until(forever_ms, true, false, keys); }

  // An empty poll sleeps at most this long: a program polling in a loop then
  // wakes twice a second, and a key ends the sleep at once.
  void idle_poll(KeySink& keys) final { wait_until(now_ms() + idle_poll_ms, true, false, keys); }

  void pause(double duration_ms, KeySink& keys) final { wait_until(now_ms() + duration_ms, false, false, keys); }

  double wait_for_trap(double duration_ms, KeySink& keys) final {
    const double start_ms = now_ms();
    wait_until(start_ms + duration_ms, false, true, keys);
    return now_ms() - start_ms;
  }

  double now_ms() const final {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started_).count();
  }

  double clock_seconds() const final { return seconds_past_midnight(); }

  WaitInterrupt wait_interrupt() override { return {signals_.wake_fd(), -1, [this] { answer_signals(); }}; }

 protected:
  static constexpr double forever_ms = std::numeric_limits<double>::infinity();
  static constexpr double idle_poll_ms = 500;

  // Until the deadline, or until a key has been delivered (until_key) or a
  // trapped key is pending (until_trap), whichever comes first.
  virtual void wait_until(double deadline_ms, bool until_key, bool until_trap, KeySink& keys) = 0;

  // Signals noted since the last call: an ending one ends the run (and goes
  // on doing so until it has ended), a resize or a continue goes to
  // screen_disturbed. Nothing once the signals are put back.
  void answer_signals() {
    const SignalNotes notes = signals_.take_or_end();
    if (notes.resized || notes.continued) screen_disturbed(notes);
  }

  // The window changed size, or the program was continued after a stop:
  // what the back end shows may need painting again.
  virtual void screen_disturbed(const SignalNotes& notes) { (void)notes; }

  // Handed the signals from the start; put back when the back end is done.
  SignalWatch& signals() { return signals_; }

 private:
  SignalWatch signals_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace orrery
