// Runtime: the counting pause that checks for trapped keys at every round.
// One sleep in the back end stands for all the rounds until a trapped key
// comes, so a long pause costs no CPU however many checks it stands for.
#include <cmath>

#include "platform/core/runtime_state.h"

namespace orrery {

int Runtime::pause_checking_events(int rounds) {
  State& s = *state_;
  // A round lasts one millisecond, as in pause().
  double left_ms = rounds;
  s.release_idle_sound();
  while (left_ms > 0) {
    s.backend->show(s.screen.frame(), Moment::pause, s.keyboard);
    left_ms -= s.backend->wait_for_trap(left_ms, s.keyboard);
    // check_events, told whether a handler ran.
    s.collect_and_show(Moment::event_check);
    // The round in which the key came is the one whose check ran the handler.
    if (s.keyboard.run_pending_traps()) return left_ms > 0 ? static_cast<int>(std::floor(left_ms)) : 0;
  }
  return 0;
}

}  // namespace orrery
