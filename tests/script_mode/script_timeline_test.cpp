// The virtual clock against a fake keyboard: when keys are pressed, when
// snaps are due, and how a run ends.
#include "platform/backends/headless/script_timeline.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orrery {
namespace {

// Records each press with the time it came; the test says how many keys the
// "program" has taken.
struct FakeSink final : KeySink {
  explicit FakeSink(const ScriptTimeline& timeline) : clock(timeline) {}
  void press(const KeyPress& key) override {
    pressed.push_back(key.chars + "@" + std::to_string(static_cast<long long>(clock.now_ms())));
  }
  std::size_t keys_outstanding() const override { return pressed.size() - taken; }
  // A Space stands for a trapped key: pending until the test takes it.
  bool trap_pending() const override {
    for (std::size_t i = taken; i < pressed.size(); ++i)
      if (pressed[i].starts_with(" @")) return true;
    return false;
  }
  void take_all() { taken = pressed.size(); }

  const ScriptTimeline& clock;
  std::vector<std::string> pressed;
  std::size_t taken = 0;
};

ScriptTimeline timeline_of(const std::string& script) { return ScriptTimeline(parse_key_script(script, "k")); }

// Runs step and returns the reason it ended the run, or nullopt.
template <typename Step>
std::optional<EndReason> ends(Step step) {
  try {
    step();
  } catch (const RunEnd& end) {
    return end.reason;
  }
  return std::nullopt;
}

TEST(ScriptTimeline, KeysComeAtTheirTimesDuringPauses) {
  ScriptTimeline timeline = timeline_of("\"a\" wait:100 \"bc\" wait:50 \"d\" wait:1000 \"e\"");
  FakeSink sink(timeline);
  timeline.deliver_due(sink);
  EXPECT_EQ(sink.pressed, (std::vector<std::string>{"a@0"}));
  timeline.advance(99.5, sink);
  EXPECT_EQ(sink.pressed.size(), 1u);
  timeline.advance(200, sink);  // passes 100 and 150 on the way
  EXPECT_EQ(sink.pressed, (std::vector<std::string>{"a@0", "b@100", "c@100", "d@150"}));
  EXPECT_DOUBLE_EQ(timeline.now_ms(), 299.5);
  sink.take_all();
  timeline.wait_for_key(sink);  // jumps to the next key
  EXPECT_EQ(sink.pressed.back(), "e@1150");
  EXPECT_DOUBLE_EQ(timeline.now_ms(), 1150);
}

TEST(ScriptTimeline, EndsWhenTheScriptHasNothingLeft) {
  {
    ScriptTimeline timeline = timeline_of("\"a\"");
    FakeSink sink(timeline);
    timeline.deliver_due(sink);
    EXPECT_EQ(ends([&] { timeline.wait_for_key(sink); }), EndReason::keys);
    EXPECT_DOUBLE_EQ(timeline.now_ms(), 0);
  }
  {
    ScriptTimeline timeline = timeline_of("");
    FakeSink sink(timeline);
    EXPECT_EQ(ends([&] { timeline.idle_poll(sink); }), EndReason::keys);
  }
  {
    // A trapped key not yet handled may still make the program act.
    ScriptTimeline timeline = timeline_of("F1");
    FakeSink sink(timeline);
    timeline.deliver_due(sink);
    EXPECT_EQ(ends([&] { timeline.idle_poll(sink); }), std::nullopt);
    EXPECT_DOUBLE_EQ(timeline.now_ms(), 10);
    sink.take_all();
    EXPECT_EQ(ends([&] { timeline.idle_poll(sink); }), EndReason::keys);
  }
}

TEST(ScriptTimeline, TrailingWaitEndsTheRunWhenItRunsOut) {
  {
    ScriptTimeline timeline = timeline_of("\"a\" wait:500");
    FakeSink sink(timeline);
    timeline.deliver_due(sink);
    EXPECT_EQ(ends([&] { timeline.wait_for_key(sink); }), EndReason::time);
    EXPECT_DOUBLE_EQ(timeline.now_ms(), 500);
  }
  {
    ScriptTimeline timeline = timeline_of("\"a\" wait:25");
    FakeSink sink(timeline);
    sink.take_all();
    EXPECT_EQ(ends([&] { timeline.idle_poll(sink); }), std::nullopt);
    EXPECT_EQ(ends([&] { timeline.idle_poll(sink); }), std::nullopt);
    EXPECT_EQ(ends([&] { timeline.idle_poll(sink); }), EndReason::time);
    EXPECT_DOUBLE_EQ(timeline.now_ms(), 25);
  }
  {
    // A long pause stops at the wait's end, after the keys on the way.
    ScriptTimeline timeline = timeline_of("wait:100 \"a\" wait:100");
    FakeSink sink(timeline);
    EXPECT_EQ(ends([&] { timeline.advance(10'000, sink); }), EndReason::time);
    EXPECT_EQ(sink.pressed, (std::vector<std::string>{"a@100"}));
    EXPECT_DOUBLE_EQ(timeline.now_ms(), 200);
  }
}

TEST(ScriptTimeline, TheHourIsTheLimit) {
  {
    ScriptTimeline timeline = timeline_of("");
    FakeSink sink(timeline);
    for (int i = 0; i < 59; ++i) timeline.advance(60'000, sink);
    EXPECT_EQ(ends([&] { timeline.advance(90'000, sink); }), EndReason::limit);
    EXPECT_DOUBLE_EQ(timeline.now_ms(), run_limit_ms);
  }
  {
    // Keys before the hour are pressed; one at or after it never is.
    ScriptTimeline timeline = timeline_of("wait:3599999 \"a\" wait:1 \"b\"");
    FakeSink sink(timeline);
    EXPECT_EQ(ends([&] { timeline.wait_for_key(sink); }), std::nullopt);
    sink.take_all();
    EXPECT_EQ(ends([&] { timeline.wait_for_key(sink); }), EndReason::limit);
    EXPECT_EQ(sink.pressed, (std::vector<std::string>{"a@3599999"}));
    EXPECT_DOUBLE_EQ(timeline.now_ms(), run_limit_ms);
  }
  {
    // A trailing wait that runs past the hour: the hour wins.
    ScriptTimeline timeline = timeline_of("\"a\" wait:5000000");
    FakeSink sink(timeline);
    timeline.deliver_due(sink);
    EXPECT_EQ(ends([&] { timeline.wait_for_key(sink); }), EndReason::limit);
  }
}

TEST(ScriptTimeline, SnapWaitsForItsTimeAndForTheKeysBeforeIt) {
  ScriptTimeline timeline = timeline_of("snap \"ab\" snap wait:100 snap \"c\" snap");
  FakeSink sink(timeline);
  EXPECT_TRUE(timeline.snap_due(sink));  // nothing before it
  timeline.take_snap();
  timeline.deliver_due(sink);
  EXPECT_FALSE(timeline.snap_due(sink));  // "a" and "b" not taken yet
  sink.taken = 1;
  EXPECT_FALSE(timeline.snap_due(sink));
  sink.taken = 2;
  EXPECT_TRUE(timeline.snap_due(sink));
  timeline.take_snap();
  EXPECT_FALSE(timeline.snap_due(sink));  // its time is 100
  timeline.advance(99, sink);
  EXPECT_FALSE(timeline.snap_due(sink));
  timeline.advance(1, sink);  // "c" is pressed at 100 too, but stands after the snap
  EXPECT_TRUE(timeline.snap_due(sink));
  timeline.take_snap();
  EXPECT_FALSE(timeline.snap_due(sink));
  sink.take_all();
  EXPECT_TRUE(timeline.snap_due(sink));
  timeline.take_snap();
  EXPECT_FALSE(timeline.snap_due(sink));
}

TEST(ScriptTimeline, SnapsComeDueWhileTheProgramWaits) {
  struct Case {
    std::string script;
    int polls;  // idle polls before waiting, with every key taken
    std::vector<std::string> snaps;  // "time/keys pressed" when each was taken
  };
  const std::vector<Case> cases = {
      // The clock stops at the snap's time, before the next key is pressed.
      {"\"a\" wait:50 snap wait:50 \"b\"", 0, {"50/1"}},
      {"\"a\" wait:100 snap \"b\"", 0, {"100/1"}},
      {"\"a\" wait:100 snap wait:100", 0, {"100/1"}},
      {"\"a\" wait:35 snap \"b\"", 4, {"35/1"}},
      // Keys before the snap that are not taken hold it back.
      {"\"a\" wait:20 \"b\" wait:20 snap wait:20 \"c\"", -1, {}},
  };
  for (const Case& c : cases) {
    ScriptTimeline timeline = timeline_of(c.script);
    FakeSink sink(timeline);
    std::vector<std::string> taken;
    timeline.on_waiting([&](const KeySink& keys) {
      while (timeline.snap_due(keys)) {
        timeline.take_snap();
        taken.push_back(std::to_string(static_cast<long long>(timeline.now_ms())) + "/" +
                        std::to_string(sink.pressed.size()));
      }
    });
    timeline.deliver_due(sink);
    if (c.polls >= 0) sink.take_all();
    for (int i = 0; i < c.polls; ++i) timeline.idle_poll(sink);
    ends([&] { timeline.wait_for_key(sink); });
    EXPECT_EQ(taken, c.snaps) << c.script;
  }
}

TEST(ScriptTimeline, AdvanceUntilTrapStopsAtTheTrappedKeyOrTheNextSnap) {
  struct Case {
    std::string script;
    double start_ms;     // the clock is taken there first, every key taken
    double duration_ms;
    double stops_at_ms;
  };
  const std::vector<Case> cases = {
      {"wait:500 \"a\" wait:500 Space wait:5000", 0, 2000, 1000},  // passes the untrapped key
      {"wait:3000 Space wait:5000", 0, 2000, 2000},                 // the key comes after the end
      {"wait:1000 Space wait:5000", 0.25, 2000, 1000},              // at the key's own moment
      {"wait:700 snap wait:5000", 0, 2000, 700},                    // a snap wants a check there
      {"snap wait:5000", 100, 2000, 2100},                          // a snap already past does not
  };
  for (const Case& c : cases) {
    ScriptTimeline timeline = timeline_of(c.script);
    FakeSink sink(timeline);
    timeline.advance(c.start_ms, sink);
    sink.take_all();
    timeline.advance_until_trap(c.duration_ms, sink);
    EXPECT_DOUBLE_EQ(timeline.now_ms(), c.stops_at_ms) << c.script;
  }
  // The script's trailing wait still ends the run on the way.
  ScriptTimeline timeline = timeline_of("wait:300");
  FakeSink sink(timeline);
  EXPECT_EQ(ends([&] { timeline.advance_until_trap(2000, sink); }), EndReason::time);
  EXPECT_DOUBLE_EQ(timeline.now_ms(), 300);
}

}  // namespace
}  // namespace orrery
