// Reading keys, the extended key's queued scan code, input_line, and key
// traps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "platform/core/runtime_control.h"
#include "platform/base/keyboard_layout.h"
#include "platform/tests/test_support.h"

namespace orrery {
namespace {

using testing::make_run;
using testing::screen_text;

// An extended key is two characters, a zero and its scan code, and wait_key takes just the first.
// The scan code then counts as outstanding beside the "q", which makes the 2.
TEST(Keys, WaitKeyLeavesTheScanCodeOfAnExtendedKeyQueued) {
  auto run = make_run();
  run.press(extended_key(scan::up));
  run.type("q");
  // The length is spelled out because a plain "\0" literal would convert to an empty string.
  EXPECT_EQ(run.rt().wait_key(), std::string(1, '\0'));
  EXPECT_EQ(RuntimeControl(run.rt()).key_sink().keys_outstanding(), 2u);
  EXPECT_EQ(run.rt().poll_key(), "H");  // 72, left over from the Up key
  EXPECT_EQ(run.rt().poll_key(), "q");
  // Both polls found a character, so neither counted as idle.
  EXPECT_EQ(run.backend->idle_polls, 0);
}

// Unlike wait_key, poll_key hands over both characters of an extended key in one string, here the
// zero and "R" (82, the scan code of Insert).
TEST(Keys, PollKeyTakesAWholeKeyOrNothing) {
  auto run = make_run();
  run.press(extended_key(scan::insert));
  EXPECT_EQ(run.rt().poll_key(), std::string("\0R", 2));
  EXPECT_EQ(run.rt().poll_key(), "");
  // The poll that came back empty is the one counted as idle.
  EXPECT_EQ(run.backend->idle_polls, 1);
  // Every read lets the back end show the screen first.
  EXPECT_EQ(run.backend->moments, (std::vector<Moment>{Moment::key_request, Moment::key_request}));
}

TEST(Keys, WaitKeyWithNoKeyToComeEndsTheRun) {
  auto run = make_run();
  // With no key queued, wait_key must throw; a wait that blocked would hang the test.
  EXPECT_THROW(run.rt().wait_key(), RunEnd);
}

TEST(Keys, AFloodOfKeysIsCutAtTheBufferLimitWithOneBell) {
  auto run = make_run();
  run.type(std::string(100'000, 'z'));
  // Of the 100,000 characters 512 are kept and the rest dropped.
  EXPECT_EQ(RuntimeControl(run.rt()).key_sink().keys_outstanding(), 512u);
  ASSERT_EQ(run.rt().poll_key(), "z");
  // More keys while the buffer is not yet empty: the same flood, no new bell.
  run.type("yyy");
  // Reading one "z" left 511 in the buffer, so the first "y" took the free place and the other two
  // were dropped. The reads therefore give 512 times "z" in all, then one "y", then nothing.
  for (int taken = 2; taken <= 511; ++taken) ASSERT_EQ(run.rt().poll_key(), "z") << "key " << taken;
  ASSERT_EQ(run.rt().poll_key(), "z");
  ASSERT_EQ(run.rt().poll_key(), "y");
  EXPECT_EQ(run.rt().poll_key(), "");
  // The bell is recorded as a tone event. The count is taken afresh at each call, because the list
  // grows during the test.
  const auto bells = [&] {
    return std::count_if(run.backend->events.begin(), run.backend->events.end(),
                         [](const std::string& event) { return event.starts_with("tone "); });
  };
  EXPECT_EQ(bells(), 1);
  // Once the buffer has been emptied, a new flood rings again.
  run.type(std::string(600, 'x'));
  EXPECT_EQ(run.rt().wait_key(), "x");
  EXPECT_EQ(bells(), 2);
  // 512 of the 600 were kept and wait_key took one.
  EXPECT_EQ(RuntimeControl(run.rt()).key_sink().keys_outstanding(), 511u);
}

// Character 13 ends the line and is not part of the result. Backspace (8) takes back both the
// character and its echo, but stops at the prompt: with nothing typed, "Name " must stay whole.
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
    // The whole line is queued before input_line runs, since waiting with no key to come ends the
    // run.
    for (const KeyPress& key : c.keys) run.press(key);
    EXPECT_EQ(run.rt().input_line("Name "), c.result) << c.name;
    EXPECT_EQ(screen_text(run.rt().frame(), 1, 1), c.row_1 + "\n") << c.name;
    // Enter moves the cursor to the start of the row below the prompt.
    EXPECT_EQ(run.rt().cursor_row(), 2) << c.name;
    EXPECT_EQ(run.rt().cursor_col(), 1) << c.name;
  }
}

// A trap needs its key defined, a handler set and the slot turned on. Presses are then held back
// from the buffer until check_events runs the handlers.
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

  // Esc is pressed first but sits in slot 2, so the expected order {1, 2} shows that slots decide
  // and not the order of pressing. The four outstanding are Esc, two spaces and the "a".
  run.press(character_key(27));
  run.type("  a");
  // Every trapped press is outstanding until its handler has run, so that a
  // snap between two presses of one trapped key waits for the handler.
  EXPECT_EQ(RuntimeControl(rt).key_sink().keys_outstanding(), 4u);
  rt.check_events();
  EXPECT_EQ(handled, (std::vector<int>{1, 2}));  // slot order, each once
  EXPECT_EQ(RuntimeControl(rt).key_sink().keys_outstanding(), 1u);
  EXPECT_EQ(rt.poll_key(), "a");
  EXPECT_EQ(rt.poll_key(), "");
  // A second check finds nothing pending: the two spaces were settled together by one call of the
  // handler.
  rt.check_events();
  EXPECT_EQ(handled.size(), 2u);
}

// A space goes to the buffer in three cases: before the trap is on, with a Shift the trap does not
// name, and after the trap is off.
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

// The first trap names no lock key, so a space with Caps Lock and Num Lock (0x60) still sets it
// off. The second names Caps Lock and does not fire without it.
TEST(KeyTraps, LockKeysCountOnlyForATrapThatNamesThem) {
  constexpr std::uint8_t caps_lock = 0x40, num_lock = 0x20;
  auto run = make_run();
  Runtime& rt = run.rt();
  int plain = 0;
  int with_caps = 0;
  rt.define_key_trap(1, 0, scan::space);
  rt.define_key_trap(2, caps_lock, scan::esc);
  rt.on_key(1, [&] { ++plain; });
  rt.on_key(2, [&] { ++with_caps; });
  rt.key_trap_on(1);
  rt.key_trap_on(2);
  // Events are checked after every press, because presses of one key that wait together would run
  // the handler just once.
  const auto press = [&](char ch, std::uint8_t state) {
    KeyPress key = character_key(static_cast<std::uint8_t>(ch));
    key.shift_state = state;
    run.press(key);
    rt.check_events();
  };
  press(' ', caps_lock | num_lock);
  press(' ', num_lock);
  EXPECT_EQ(plain, 2);
  press(27, caps_lock);
  EXPECT_EQ(with_caps, 1);
  press(27, 0);  // the trap asks for Caps Lock
  EXPECT_EQ(with_caps, 1);
  // The Esc that missed its trap is an ordinary key; the trapped presses before it left nothing in
  // the buffer.
  EXPECT_EQ(rt.poll_key(), "\x1b");
}

// A clock of its own that a key interrupts at a set moment, for the pause
// that checks events; its waits are the default one-millisecond steps.
class TimedKeyBackend final : public testing::RecordingBackend {
 public:
  // Time moves only by the durations asked for, so the tests take no real time. The key is
  // delivered in the first wait that reaches its moment, and resetting key_due_ms to -1 keeps it
  // from coming twice.
  void pause(double duration_ms, KeySink& keys) override {
    now_ms_ += duration_ms;
    if (key_due_ms >= 0 && now_ms_ >= key_due_ms) {
      keys.press(key);
      key_due_ms = -1;
    }
  }
  double now_ms() const override { return now_ms_; }

  // Negative means that no key is due.
  double key_due_ms = -1;
  KeyPress key = character_key(' ');

 private:
  double now_ms_ = 0;
};

// A round is one millisecond. A key at 500 ms ends the pause after 500 of 2000 rounds and leaves
// 1500. A result of 0 does not prove that no handler ran: a key in the last round gives 0 as well.
TEST(KeyTraps, PauseCheckingEventsRunsTheHandlerInTheRoundOfTheKey) {
  const struct {
    const char* name;
    double key_ms;       // -1: none
    bool handled;        // whether slot 1 has a handler
    int rounds_left;     // what the pause returns
    double ended_ms;
  } cases[] = {
      {"no key: the whole pause", -1, true, 0, 2000},
      {"a trapped key ends it after its round", 500, true, 1500, 500},
      {"in the last round", 2000, true, 0, 2000},
      {"a trap without a handler does not", 500, false, 0, 2000},
  };
  for (const auto& c : cases) {
    auto backend = std::make_unique<TimedKeyBackend>();
    // The reference is taken before the move because the Runtime then owns the back end; it stays
    // valid as long as rt lives.
    TimedKeyBackend& clock = *backend;
    Runtime rt(std::move(backend), Settings{});
    int handled = 0;
    rt.define_key_trap(1, 0, scan::space);
    if (c.handled) rt.on_key(1, [&] { ++handled; });
    rt.key_trap_on(1);
    clock.key_due_ms = c.key_ms;
    EXPECT_EQ(rt.pause_checking_events(2000), c.rounds_left) << c.name;
    // Whole milliseconds add up exactly in a double, so an exact comparison will do.
    EXPECT_EQ(clock.now_ms(), c.ended_ms) << c.name;
    EXPECT_EQ(handled, c.handled && c.key_ms >= 0 ? 1 : 0) << c.name;
  }
}

// A key without a trap does not cut the pause short: "x" arrives at 10 ms, all 100 rounds still
// run, and the key is there to read afterwards.
TEST(KeyTraps, PauseCheckingEventsLeavesOtherKeysInTheBuffer) {
  auto backend = std::make_unique<TimedKeyBackend>();
  TimedKeyBackend& clock = *backend;
  Runtime rt(std::move(backend), Settings{});
  rt.define_key_trap(1, 0, scan::esc);
  rt.on_key(1, [] {});
  rt.key_trap_on(1);
  clock.key_due_ms = 10;
  clock.key = character_key('x');
  EXPECT_EQ(rt.pause_checking_events(100), 0);
  EXPECT_EQ(rt.poll_key(), "x");
}

// start_program ends the run by throwing RunEnd from inside the handler, and check_events must let
// it through to the caller.
TEST(KeyTraps, HandlerMayEndTheRun) {
  auto run = make_run();
  Runtime& rt = run.rt();
  rt.define_key_trap(1, 0, scan::esc);
  rt.on_key(1, [&] { rt.start_program("GOMENU"); });
  rt.key_trap_on(1);
  run.press(character_key(27));
  try {
    rt.check_events();
    // Without this line the test would pass its try block silently if nothing were thrown.
    ADD_FAILURE() << "the handler did not end the run";
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.reason, EndReason::started);
    EXPECT_EQ(end.next_program, "GOMENU");
  }
  EXPECT_EQ(run.backend->events, (std::vector<std::string>{"start_program GOMENU"}));
}

// The tone's length counts in units of which 18.2 make a second: 0.1 of one is 100 / 18.2, about
// 5.49 ms. Calls with a length of 0 leave no pause, no tone and no moment behind, hence two pauses
// from four calls.
TEST(Speaker, PauseAndToneTakeTheirTimeAfterShowingTheScreen) {
  auto run = make_run();
  run.rt().pause(250);
  run.rt().pause(0);
  run.rt().sound_tone(50, 0.1f);
  run.rt().sound_tone(100, 0);
  ASSERT_EQ(run.backend->pauses_ms.size(), 2u);
  EXPECT_EQ(run.backend->pauses_ms[0], 250);
  // A tolerance is needed because 0.1f is not exactly 0.1.
  EXPECT_NEAR(run.backend->pauses_ms[1], 100.0 / 18.2, 1e-6);
  EXPECT_EQ(run.backend->events, (std::vector<std::string>{"tone 50.00 5.49"}));
  EXPECT_EQ(run.backend->moments, (std::vector<Moment>{Moment::pause, Moment::pause}));
}

}  // namespace
}  // namespace orrery
