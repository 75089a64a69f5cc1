// Moves the virtual clock in steps that stop at every key press, the end of
// the script's trailing wait and the hour's limit, whichever comes first.
#include "platform/backends/headless/script_timeline.h"

#include <algorithm>
#include <utility>

namespace orrery {

ScriptTimeline::ScriptTimeline(KeyScript script) : script_(std::move(script)) {}

void ScriptTimeline::deliver_due(KeySink& sink) {
  while (next_key_ < script_.keys.size() && script_.keys[next_key_].time_ms <= now_ms_) {
    // Counted before pressing, so that a sink that looks back at the timeline
    // sees the key as pressed.
    const KeyPress& key = script_.keys[next_key_].key;
    ++next_key_;
    sink.press(key);
  }
}

bool ScriptTimeline::trailing_wait_pending() const {
  return !keys_left() && script_.trailing_wait_end_ms.has_value();
}

void ScriptTimeline::end_run(EndReason reason, double at_ms) {
  now_ms_ = std::max(now_ms_, at_ms);
  throw RunEnd{reason, {}, 0};
}

void ScriptTimeline::run_timer() {
  if (timer_ != nullptr && timer_->next_due_ms() <= now_ms_) timer_->due();
}

void ScriptTimeline::advance_to(double target_ms, KeySink& sink, bool waiting_for_key) {
  run_timer();
  deliver_due(sink);
  for (;;) {
    double stop_ms = std::min(target_ms, run_limit_ms);
    if (timer_ != nullptr && timer_->next_due_ms() > now_ms_) stop_ms = std::min(stop_ms, timer_->next_due_ms());
    if (keys_left()) stop_ms = std::min(stop_ms, script_.keys[next_key_].time_ms);
    if (waiting_for_key && next_snap_ < script_.snaps.size() && script_.snaps[next_snap_].time_ms > now_ms_)
      stop_ms = std::min(stop_ms, script_.snaps[next_snap_].time_ms);
    // The script ends once its keys are all pressed and its last wait has
    // run out; a run that has been quiet that long is over.
    if (trailing_wait_pending() && *script_.trailing_wait_end_ms <= stop_ms)
      end_run(EndReason::time, *script_.trailing_wait_end_ms);
    if (stop_ms >= run_limit_ms) end_run(EndReason::limit, run_limit_ms);
    now_ms_ = std::max(now_ms_, stop_ms);
    run_timer();
    if (waiting_for_key && take_due_snaps_) take_due_snaps_(sink);
    deliver_due(sink);
    if (now_ms_ >= target_ms) return;
  }
}

void ScriptTimeline::advance(double duration_ms, KeySink& sink) {
  advance_to(now_ms_ + std::max(0.0, duration_ms), sink, false);
}

void ScriptTimeline::advance_until_trap(double duration_ms, KeySink& sink) {
  double stop_ms = now_ms_ + std::max(0.0, duration_ms);
  if (next_snap_ < script_.snaps.size() && script_.snaps[next_snap_].time_ms > now_ms_)
    stop_ms = std::min(stop_ms, script_.snaps[next_snap_].time_ms);
  deliver_due(sink);
  while (!sink.trap_pending() && now_ms_ < stop_ms) {
    double step_ms = stop_ms;
    if (keys_left()) step_ms = std::min(step_ms, script_.keys[next_key_].time_ms);
    advance_to(step_ms, sink, false);
  }
}

void ScriptTimeline::wait_for_key(KeySink& sink) {
  deliver_due(sink);
  if (keys_left()) {
    advance_to(script_.keys[next_key_].time_ms, sink, true);
    return;
  }
  if (!script_.trailing_wait_end_ms) end_run(EndReason::keys, now_ms_);
  // Only the trailing wait is left: the run ends when it runs out.
  advance_to(std::max(now_ms_, *script_.trailing_wait_end_ms), sink, true);
  end_run(EndReason::time, now_ms_);
}

void ScriptTimeline::idle_poll(KeySink& sink) {
  deliver_due(sink);
  // A key pressed but not yet taken (a trap not yet handled) may still make
  // the program act, so the run goes on while one is outstanding.
  if (!keys_left() && !script_.trailing_wait_end_ms && sink.keys_outstanding() == 0)
    end_run(EndReason::keys, now_ms_);
  advance_to(now_ms_ + idle_poll_step_ms, sink, true);
}

bool ScriptTimeline::snap_due(const KeySink& sink) const {
  if (next_snap_ >= script_.snaps.size()) return false;
  const ScriptSnap& snap = script_.snaps[next_snap_];
  if (snap.time_ms > now_ms_) return false;
  const std::size_t outstanding = std::min(sink.keys_outstanding(), next_key_);
  return next_key_ - outstanding >= snap.keys_before;
}

}  // namespace orrery
