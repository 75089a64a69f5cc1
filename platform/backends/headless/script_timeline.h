// The virtual clock of script mode: it presses the script's keys at their
// times, tells which snaps are due, and ends the run when the script or the
// hour runs out. Nothing here waits in real time.
#pragma once

#include <cstddef>
#include <functional>

#include "platform/backend.h"
#include "platform/backends/headless/key_script.h"

namespace orrery {

// A run may last one hour of virtual time, so that a program that never asks
// for a key still ends.
inline constexpr double run_limit_ms = 3'600'000;

// A program that polls and finds no key lets this much time pass.
inline constexpr double idle_poll_step_ms = 10;

class ScriptTimeline {
 public:
  explicit ScriptTimeline(KeyScript script);

  double now_ms() const { return now_ms_; }

  // Presses every key whose time has come, in script order.
  void deliver_due(KeySink& sink);

  // Lets duration_ms pass, pressing keys at their times. Throws RunEnd{time}
  // when the script's trailing wait runs out on the way, RunEnd{limit} when
  // the hour does; the clock then stands at that moment.
  void advance(double duration_ms, KeySink& sink);

  // Like advance, but stops as soon as a trapped key is pending (at that
  // key's moment) or the next snap's time comes, so that the program can
  // check events there.
  void advance_until_trap(double duration_ms, KeySink& sink);

  // The program waits for a key with an empty buffer: the clock jumps to the
  // next key's time. Throws RunEnd{keys} when the script has nothing left.
  void wait_for_key(KeySink& sink);

  // The program polled and found no key: a small step of time passes.
  // Throws RunEnd{keys} when the script has nothing left.
  void idle_poll(KeySink& sink);

  // Called while the program waits or polls for a key, each time the clock
  // has moved and before the keys of the new moment are pressed: the moment
  // to take the snaps that came due while the program sat waiting. The clock
  // stops at the time of each snap on the way.
  void on_waiting(std::function<void(const KeySink&)> take_due_snaps) { take_due_snaps_ = std::move(take_due_snaps); }

  // What runs on the clock (background music): the clock stops at each of
  // its moments on the way and calls it there. Null for none.
  void set_timer(ClockTimer* timer) { timer_ = timer; }

  // Whether the next snap of the script is due: its time has come and the
  // program has taken every key before it. take_snap() marks it taken.
  bool snap_due(const KeySink& sink) const;
  void take_snap() { ++next_snap_; }

  bool keys_left() const { return next_key_ < script_.keys.size(); }

 private:
  bool trailing_wait_pending() const;
  [[noreturn]] void end_run(EndReason reason, double at_ms);
  void run_timer();
  void advance_to(double target_ms, KeySink& sink, bool waiting_for_key);

  KeyScript script_;
  double now_ms_ = 0;
  std::size_t next_key_ = 0;   // the first key not yet pressed
  std::size_t next_snap_ = 0;  // the first snap not yet taken
  std::function<void(const KeySink&)> take_due_snaps_;
  ClockTimer* timer_ = nullptr;
};

}  // namespace orrery
