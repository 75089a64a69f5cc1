// The timeout that the back ends' and the core's waits hand to poll(2) and
// SDL, and the time of day the real-time back ends give.
#include <gtest/gtest.h>

#include <limits>

#include "platform/core/interruptible_wait.h"
#include "platform/core/local_clock.h"

namespace orrery {
namespace {

TEST(PollTimeout, RoundsUpToWholeMillisecondsSoThatAWaitNeverEndsEarly) {
  EXPECT_EQ(poll_timeout_ms(10), 10);
  EXPECT_EQ(poll_timeout_ms(10.01), 11);
  EXPECT_EQ(poll_timeout_ms(0.2), 1);
}

TEST(PollTimeout, APassedDeadlineIsNoWaitAndAnEndlessOneHasNoLimit) {
  EXPECT_EQ(poll_timeout_ms(0), 0);
  EXPECT_EQ(poll_timeout_ms(-5), 0);
  EXPECT_EQ(poll_timeout_ms(std::numeric_limits<double>::infinity()), -1);
}

TEST(PollTimeout, AVeryLongWaitIsADayAtATime) {
  EXPECT_EQ(poll_timeout_ms(1e12), 24 * 3600 * 1000);
}

TEST(LocalClock, SecondsPastMidnightAreWithinTheDay) {
  const double seconds = seconds_past_midnight();
  EXPECT_GE(seconds, 0.0);
  EXPECT_LT(seconds, 24 * 3600.0);
}

}  // namespace
}  // namespace orrery
