// An hour of Space presses: the title loop starts a title again by going
// round, never by calling itself, so the run keeps to a small stack.
#include <gtest/gtest.h>

#include <string>

#include "carols/tests/carols_run.h"

namespace {

TEST(CarolsLongUse, AnHourOfSpacePressesOnASmallStack) {
  std::string keys;
  // A press every 100 ms: each one in a pause is handled at once, the
  // others when the string under way ends.
  for (int press = 0; press < 35'000; ++press) keys += "wait:100 Space\n";
  keys += "wait:50000\n";
  orrery::testing::RunOptions options;
  // A quarter of a megabyte of stack, which a handler that called the title
  // loop again would use up within minutes.
  options.args = {"-c", "ulimit -s 256 && exec \"$0\"", CAROLS_PATH};
  const auto run = orrery::testing::run_script("/bin/sh", keys, options);
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(run.end_reason(), "time") << run.stderr_text;
  // The sound went on and off all along: carol 1 began again and again.
  int carol_1_starts = 0;
  for (const std::string& event : run.events())
    if (event == "tone 392.00 656.25") ++carol_1_starts;
  EXPECT_GT(carol_1_starts, 100);
}

}  // namespace
