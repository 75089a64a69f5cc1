// A back end that records what the core asks of it, a Runtime built on it,
// the screen as text; the temporary folder is the tests' support's.
#pragma once

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime_control.h"
#include "platform/runtime.h"
#include "tests/support/temp_folder.h"

namespace orrery::testing {

class RecordingBackend : public Backend {
 public:
  void show(const Frame&, Moment moment, KeySink&) override { moments.push_back(moment); }
  void collect_keys(KeySink&) override { ++collects; }
  // No key will come: the run ends as a key script that has run out would.
  void wait_for_key(KeySink&) override { throw RunEnd{EndReason::keys, {}, 0}; }
  void idle_poll(KeySink&) override { ++idle_polls; }
  // Time is virtual: a pause moves the clock, stopping where the timer asks.
  void pause(double duration_ms, KeySink&) override {
    pauses_ms.push_back(duration_ms);
    const double end_ms = now + duration_ms;
    while (timer != nullptr && timer->next_due_ms() <= end_ms) {
      now = std::max(now, timer->next_due_ms());
      timer->due();
    }
    now = end_ms;
  }
  double now_ms() const override { return now; }
  bool virtual_clock() const override { return true; }
  void set_clock_timer(ClockTimer* clock_timer) override { timer = clock_timer; }
  double clock_seconds() const override { return clock; }
  void log_event(std::string_view event) override { events.emplace_back(event); }
  void printout_delivered(std::string_view notice) override { printouts.emplace_back(notice); }

  std::vector<Moment> moments;
  std::vector<std::string> events;
  std::vector<std::string> printouts;
  std::vector<double> pauses_ms;
  int collects = 0;
  int idle_polls = 0;
  double clock = 0;
  double now = 0;
  ClockTimer* timer = nullptr;
};

struct TestRun {
  RecordingBackend* backend = nullptr;  // owned by runtime
  std::unique_ptr<Runtime> runtime;
  Runtime& rt() { return *runtime; }
  // Types a text, one key press per character, as a keyboard would.
  void type(const std::string& text);
  void press(const KeyPress& key) { RuntimeControl(*runtime).key_sink().press(key); }
};

TestRun make_run(Settings settings = {}, Text command_text = {});

// The file number the file tests open their files under.
inline const File file1{1};

// The message of the failure an action throws; "(no failure)" when none.
std::string failure_of(const std::function<void()>& action);

// Rows first..last of the screen, each cut to the width and with trailing
// blanks removed, one line each.
std::string screen_text(const Frame& frame, int first_row, int last_row);

}  // namespace orrery::testing
