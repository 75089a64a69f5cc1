// Reading keys, the extended key's queued scan code, input_line, and key
// traps.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/keyboard_layout.h"
#include "platform/tests/test_support.h"

namespace orrery {
namespace {

using testing::make_run;
using testing::screen_text;

TEST(Keys, WaitKeyLeavesTheScanCodeOfAnExtendedKeyQueued) {
  auto run = make_run();
  run.press(extended_key(scan::up));
  run.type("q");
  EXPECT_EQ(run.rt().wait_key(), std::string(1, '\0'));
  EXPECT_EQ(run.rt().key_sink().keys_outstanding(), 2u);
  EXPECT_EQ(run.rt().poll_key(), "H");  // 72, left over from the Up key
  EXPECT_EQ(run.rt().poll_key(), "q");
  EXPECT_EQ(run.backend->idle_polls, 0);
}

TEST(Keys, PollKeyTakesAWholeKeyOrNothing) {
  auto run = make_run();
  run.press(extended_key(scan::insert));
  EXPECT_EQ(run.rt().poll_key(), std::string("\0R", 2));
  EXPECT_EQ(run.rt().poll_key(), "");
  EXPECT_EQ(run.backend->idle_polls, 1);
  // Every read lets the back end show the screen first.
  EXPECT_EQ(run.backend->moments, (std::vector<Moment>{Moment::key_request, Moment::key_request}));
}

TEST(Keys, WaitKeyWithNoKeyToComeEndsTheRun) {
  auto run = make_run();
  EXPECT_THROW(run.rt().wait_key(), RunEnd);
}

TEST(Keys, AFloodOfKeysIsCutAtTheBufferLimitWithOneBell) {
  auto run = make_run();
  run.type(std::string(100'000, 'z'));
  EXPECT_EQ(run.rt().key_sink().keys_outstanding(), 512u);
  ASSERT_EQ(run.rt().poll_key(), "z");
  // More keys while the buffer is not yet empty: the same flood, no new bell.
  run.type("yyy");
  for (int taken = 2; taken <= 511; ++taken) ASSERT_EQ(run.rt().poll_key(), "z") << "key " << taken;
  ASSERT_EQ(run.rt().poll_key(), "z");
  ASSERT_EQ(run.rt().poll_key(), "y");
  EXPECT_EQ(run.rt().poll_key(), "");
  const auto bells = [&] {
    return std::count_if(run.backend->events.begin(), run.backend->events.end(),
                         [](const std::string& event) { return event.starts_with("tone "); });
  };
  EXPECT_EQ(bells(), 1);
  // Once the buffer has been emptied, a new flood rings again.
  run.type(std::string(600, 'x'));
  EXPECT_EQ(run.rt().wait_key(), "x");
  EXPECT_EQ(bells(), 2);
  EXPECT_EQ(run.rt().key_sink().keys_outstanding(), 511u);
}

TEST(Keys, InputLineEchoesAndHonoursBackspace) {
  const struct {
    const char* name;
    std::vector<KeyPress> keys;
    std::string result;
    std::string row_1;
  } cases[] = {
      {"plain", {character_key('h'), character_key('i'), character_key(13)}, "hi", "Name hi"},
      {"backspace removes the last character and its echo",
       {character_key('a'), character_key('b'), character_key('c'), character_key(8), character_key('d'),
        character_key(13)},
       "abd", "Name abd"},
      {"backspace on nothing typed does nothing", {character_key(8), character_key('x'), character_key(13)}, "x",
       "Name x"},
      {"extended keys and control characters are ignored",
       {extended_key(scan::left), character_key(27), character_key('k'), character_key(13)}, "k", "Name k"},
  };
  for (const auto& c : cases) {
    auto run = make_run();
    for (const KeyPress& key : c.keys) run.press(key);
    EXPECT_EQ(run.rt().input_line("Name "), c.result) << c.name;
    EXPECT_EQ(screen_text(run.rt().frame(), 1, 1), c.row_1 + "\n") << c.name;
    EXPECT_EQ(run.rt().cursor_row(), 2) << c.name;
    EXPECT_EQ(run.rt().cursor_col(), 1) << c.name;
  }
}

TEST(KeyTraps, TrappedKeyNeverReachesTheBufferAndRunsOnceAtCheckEvents) {
  auto run = make_run();
  Runtime& rt = run.rt();
  std::vector<int> handled;
  rt.define_key_trap(1, 0, scan::space);
  rt.define_key_trap(2, 0, scan::esc);
  rt.on_key(1, [&] { handled.push_back(1); });
  rt.on_key(2, [&] { handled.push_back(2); });
  rt.key_trap_on(1);
  rt.key_trap_on(2);

  run.press(character_key(27));
  run.type("  a");
  // Every trapped press is outstanding until its handler has run, so that a
  // snap between two presses of one trapped key waits for the handler.
  EXPECT_EQ(rt.key_sink().keys_outstanding(), 4u);
  rt.check_events();
  EXPECT_EQ(handled, (std::vector<int>{1, 2}));  // slot order, each once
  EXPECT_EQ(rt.key_sink().keys_outstanding(), 1u);
  EXPECT_EQ(rt.poll_key(), "a");
  EXPECT_EQ(rt.poll_key(), "");
  rt.check_events();
  EXPECT_EQ(handled.size(), 2u);
}

TEST(KeyTraps, OnlyAnEnabledTrapOfTheSameShiftStateTakesTheKey) {
  auto run = make_run();
  Runtime& rt = run.rt();
  int handled = 0;
  rt.define_key_trap(3, 0, scan::space);
  rt.on_key(3, [&] { ++handled; });
  run.type(" ");  // not on yet
  rt.key_trap_on(3);
  KeyPress shifted = character_key(' ');
  shifted.shift_state = shift_left;
  run.press(shifted);
  rt.check_events();
  EXPECT_EQ(handled, 0);
  EXPECT_EQ(rt.poll_key(), " ");
  EXPECT_EQ(rt.poll_key(), " ");
  rt.key_trap_off(3);
  run.type(" ");
  EXPECT_EQ(rt.poll_key(), " ");
}

TEST(KeyTraps, HandlerMayEndTheRun) {
  auto run = make_run();
  Runtime& rt = run.rt();
  rt.define_key_trap(1, 0, scan::esc);
  rt.on_key(1, [&] { rt.start_program("GOMENU"); });
  rt.key_trap_on(1);
  run.press(character_key(27));
  try {
    rt.check_events();
    ADD_FAILURE() << "the handler did not end the run";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.reason, EndReason::started);
    EXPECT_EQ(end.next_program, "GOMENU");
  }
  EXPECT_EQ(run.backend->events, (std::vector<std::string>{"start_program GOMENU"}));
}

TEST(Speaker, PauseAndToneTakeTheirTimeAfterShowingTheScreen) {
  auto run = make_run();
  run.rt().pause(250);
  run.rt().pause(0);
  run.rt().sound_tone(50, 0.1f);
  run.rt().sound_tone(100, 0);
  ASSERT_EQ(run.backend->pauses_ms.size(), 2u);
  EXPECT_EQ(run.backend->pauses_ms[0], 250);
  EXPECT_NEAR(run.backend->pauses_ms[1], 100.0 / 18.2, 1e-6);
  EXPECT_EQ(run.backend->events, (std::vector<std::string>{"tone 50.00 5.49"}));
  EXPECT_EQ(run.backend->moments, (std::vector<Moment>{Moment::pause, Moment::pause}));
}

}  // namespace
}  // namespace orrery
