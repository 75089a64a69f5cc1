// Random numbers: in [0, 1), and the same sequence for the same seed on
// every build.
#include <gtest/gtest.h>

#include "platform/tests/test_support.h"

namespace orrery {
namespace {

using testing::make_run;

TEST(Random, FirstValuesOfSeedZeroArePinned) {
  // 24-bit numerators over 2^24: a change of generator or of the conversion
  // shows here.
  const unsigned expected[] = {9207562, 9946282, 11998886, 14164428, 10112691};
  auto unseeded = make_run();
  auto seeded = make_run();
  seeded.rt().seed_random(0.0f);
  for (const unsigned numerator : expected) {
    const float value = unseeded.rt().random_unit();
    EXPECT_EQ(value * 16777216.0f, static_cast<float>(numerator));
    EXPECT_EQ(seeded.rt().random_unit(), value);
  }
}

TEST(Random, SameSeedSameSequenceAndAlwaysBelowOne) {
  auto a = make_run();
  auto b = make_run();
  a.rt().seed_random(41234.5f);
  b.rt().seed_random(41234.5f);
  bool differs_from_seed_zero = false;
  auto zero = make_run();
  for (int i = 0; i < 10000; ++i) {
    const float value = a.rt().random_unit();
    ASSERT_EQ(value, b.rt().random_unit()) << "draw " << i;
    ASSERT_GE(value, 0.0f);
    ASSERT_LT(value, 1.0f);
    differs_from_seed_zero = differs_from_seed_zero || value != zero.rt().random_unit();
  }
  EXPECT_TRUE(differs_from_seed_zero);
}

}  // namespace
}  // namespace orrery
