// The blinks' timing: text 16 frames on and 16 off at 60 Hz, the cursor 8
// and 8, from one frame counter; and the wake-up moments that follow.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/backends/pixel/blink_clock.h"

namespace orrery {
namespace {

constexpr double frame_ms = 1000.0 / 60;

TEST(BlinkClock, PhasesByTheFrameCount) {
  const struct {
    double frames;  // time, in frames of 1/60 s
    bool text_on, cursor_on;
  } cases[] = {
      {0, true, true},      {7.9, true, true},    {8, true, false},     {15.9, true, false},
      {16, false, true},    {24, false, false},   {31.9, false, false}, {32, true, true},
      {60, false, false},   {3600 * 60 + 16, false, true},  // an hour on, still in step
  };
  for (const auto& c : cases) {
    const BlinkPhases phases = phases_at(c.frames * frame_ms + 1e-6);
    EXPECT_EQ(phases.text_on, c.text_on) << c.frames << " frames";
    EXPECT_EQ(phases.cursor_on, c.cursor_on) << c.frames << " frames";
  }
}

TEST(BlinkClock, NextTurnIsTheCursorsWhenItBlinksElseTheTexts) {
  const struct {
    double frames;
    bool cursor, text;
    double next_frames;  // infinity: nothing to wake for
  } cases[] = {
      {0, true, false, 8},   {5, true, true, 8},    {8.5, true, false, 16},
      {0, false, true, 16},  {20, false, true, 32}, {0, false, false, INFINITY},
  };
  for (const auto& c : cases) {
    const double next_ms = next_blink_turn_ms(c.frames * frame_ms, c.cursor, c.text);
    if (std::isinf(c.next_frames)) {
      EXPECT_TRUE(std::isinf(next_ms)) << c.frames;
      continue;
    }
    EXPECT_NEAR(next_ms, c.next_frames * frame_ms, 1e-9) << c.frames << " frames";
    // Woken at that moment, or a little after, the phase has turned.
    const double before = c.frames * frame_ms;
    EXPECT_NE(phases_at(next_ms + 0.5), phases_at(before)) << c.frames << " frames";
  }
}

}  // namespace
}  // namespace orrery
