// What the interactive back ends share: time from the steady clock and the
// clock of the day, every way of letting time pass done by one wait, which
// delivers keys meanwhile and sleeps in the back end's own way, and the
// signals that every wait answers, the core's waits on files and commands
// too.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstddef>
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

  // What a back end gives the one wait: its own events, what falls due in
  // time, and its own way to sleep.

  // Delivers the keys that have arrived, without waiting; how many. Any
  // other event that has come is answered too.
  virtual std::size_t pump(KeySink& keys) = 0;

  // Does what has fallen due by now (a blink phase that turned, a notice
  // whose time is up); when something next falls due, infinity for never.
  virtual double catch_up(double now) = 0;

  // Sleeps until an event may have come (a key, the display, a signal) or
  // timeout_ms is up (infinity: no limit); false when only the time ran out.
  virtual bool sleep_for_events(double timeout_ms) = 0;

  // A wait for a key with no time limit begins: the reader's turn.
  virtual void reader_turn() {}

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
  // The one wait of every interactive back end: until the deadline, or until
  // a key has been delivered (until_key) or a trapped key is pending
  // (until_trap), whichever comes first; asleep in between, woken only by
  // events and by what falls due, so that a waiting program uses no CPU.
  void wait_until(double deadline_ms, bool until_key, bool until_trap, KeySink& keys) {
    if (until_key && deadline_ms == forever_ms) reader_turn();
    std::size_t delivered = 0;
    bool events_may_have_come = true;
    for (;;) {
      if (events_may_have_come) delivered += pump(keys);
      if ((until_key && delivered > 0) || (until_trap && keys.trap_pending())) return;
      const double next_due_ms = catch_up(now_ms());
      const double now = now_ms();
      if (now >= deadline_ms) return;
      events_may_have_come = sleep_for_events(std::min(deadline_ms, next_due_ms) - now);
    }
  }

  SignalWatch signals_;
  std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
};

}  // namespace orrery
