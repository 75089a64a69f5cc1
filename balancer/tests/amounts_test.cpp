// Completing amount texts, rounding to cents and the amount test.
#include "balancer/amounts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace balancer {
namespace {

// The count of characters after the first point decides: none adds "00", one adds "0", two or more
// change nothing, and a text without a point gets ".00". That is why "1.2." stays as it is.
TEST(NormaliseAmount, CompletesToTwoDecimalsByPositionOnly) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"12", "12.00"},          {"12.", "12.00"},     {"12.5", "12.50"},  {" .5", " .50"},
      {"12.345", "12.345"},     {"", ".00"},          {"1.2.3", "1.2.3"}, {"12a", "12a.00"},
      {"1,000", "1,000.00"},    {".5", ".50"},        {"-3", "-3.00"},    {".", ".00"},
      {"1.2.", "1.2."},         {"0", "0.00"},        {" 350.5", " 350.50"},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(normalise_amount(input), expected) << "input '" << input << "'";
  }
}

// Halves go upwards, not away from zero: 2.125 gives 2.13 but -2.125 gives -2.12. The 1.005 case
// needs single precision, where the product with 100 becomes exactly 100.5 and rounds up to 1.01.
TEST(RoundCents, RoundsEachStepInSinglePrecision) {
  struct Case {
    float input;
    float expected;
  };
  const std::vector<Case> cases = {
      {2.125f, 2.13f}, {-2.125f, -2.12f}, {0.004f, 0.0f},   {1.005f, 1.01f},
      {0.5f, 0.5f},    {25.0f, 25.0f},    {-12.5f, -12.5f}, {1350.5f, 1350.5f},
      {0.005f, 0.01f}, {-0.004f, 0.0f},   {99.999f, 100.0f},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(round_cents(c.input), c.expected) << "input " << c.input;
  }
}

// Rounding only the final sum of 0.008 would give 0.01; rounding after each addition loses both
// parts.
TEST(RoundCents, EachAdditionIsRoundedOnItsOwn) {
  float total = 0;
  total = round_cents(total + 0.004f);
  total = round_cents(total + 0.004f);
  EXPECT_EQ(total, 0.0f);
}

// The blank holds the place of a minus sign, and 0.5 gets no zero before its point, while zero
// itself does.
TEST(AmountText, ComputedNumbersGetTheirBlankAndDecimals) {
  const std::vector<std::pair<float, std::string>> cases = {
      {350.5f, " 350.50"}, {0.5f, " .50"}, {25.0f, " 25.00"}, {-12.5f, "-12.50"}, {0.0f, " 0.00"},
      {12345.67f, " 12345.67"},
  };
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(amount_text_of(value), expected) << "value " << value;
  }
}

// "$1,0.00" breaks both rules and must report the comma. The scan looks at single characters and
// not at their order, so "5-.00" passes, while a leading blank fails because it is not in the
// allowed set.
TEST(AmountVerdict, CommaFirstThenCharacterScan) {
  const std::string allowed = ".-0123456789";
  const std::vector<std::pair<std::string, AmountVerdict>> cases = {
      {"1,000.00", AmountVerdict::has_comma},   {"$1,0.00", AmountVerdict::has_comma},
      {"$12.50", AmountVerdict::not_a_number},  {"12 50.00", AmountVerdict::not_a_number},
      {" 5.00", AmountVerdict::not_a_number},   {"12a.00", AmountVerdict::not_a_number},
      {"12.50", AmountVerdict::passes},         {"1.2.3", AmountVerdict::passes},
      {"--5.00", AmountVerdict::passes},        {".00", AmountVerdict::passes},
      {"5-.00", AmountVerdict::passes},
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(amount_verdict(input, allowed), expected) << "input '" << input << "'";
  }
}

}  // namespace
}  // namespace balancer
