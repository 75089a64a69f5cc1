// The null back end keeps virtual time like script mode, so a program that
// polls or pauses on it ends after an hour of that time instead of spinning
// for ever, and one that waits for a key ends at once: none will come.
#include "platform/backends/null/null_backend.h"

namespace orrery {

namespace {

constexpr double idle_step_ms = 10;
constexpr double time_limit_ms = 3'600'000;

class NullBackend : public Backend {
 public:
  void show(const Frame&, Moment, KeySink&) override {}
  void collect_keys(KeySink&) override {}
  void wait_for_key(KeySink&) override { throw RunEnd{EndReason::keys, {}, 0}; }
  void idle_poll(KeySink&) override { advance(idle_step_ms); }
  void pause(double duration_ms, KeySink&) override { advance(duration_ms); }
  double now_ms() const override { return now_ms_; }
  double clock_seconds() const override { return now_ms_ / 1000.0; }
  bool virtual_clock() const override { return true; }
  bool starts_programs() const override { return false; }

 private:
  void advance(double duration_ms) {
    if (duration_ms > 0) now_ms_ += duration_ms;
    if (now_ms_ >= time_limit_ms) throw RunEnd{EndReason::limit, {}, 0};
  }

  double now_ms_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_null_backend() { return std::make_unique<NullBackend>(); }

}  // namespace orrery
