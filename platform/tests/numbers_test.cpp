// Number texts and conversions, as tables of cases.
#include <cfloat>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "platform/base/failure.h"
#include "platform/base/numbers.h"

namespace orrery {
namespace {

// Literal inputs go through the text, parsing and rounding functions, and the results are compared
// exactly, so a change in the last digit shows. The two text functions meet huge values by
// clamping them to the largest float, while round_int throws a Failure once a result leaves
// sixteen bits. The written form has a blank where a plus sign would stand and shows at most seven
// significant digits.
TEST(NumberText, FixedAndExponentForms) {
  const float inf = std::numeric_limits<float>::infinity();
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.5f, " .5"},
      {-12.5f, "-12.5"},
      {350.5f, " 350.5"},
      {123.456f, " 123.456"},
      {100.0f, " 100"},
      {1234567.0f, " 1234567"},
      {9999999.0f, " 9999999"},
      {0.0001f, " .0001"},
      {0.1f, " .1"},
      {0.15f, " .15"},
      {1.0f / 3.0f, " .3333333"},
      {2.0f / 3.0f, " .6666667"},
      {-1.0f, "-1"},
      {0.0f, " 0"},
      {-0.0f, " 0"},
      // From ten million on, and when the fixed form needs more than seven
      // places after the point, the exponent form.
      {1e7f, " 1E+07"},
      {12345678.0f, " 1.234568E+07"},
      {99999992.0f, " 9.999999E+07"},
      {0.09999999f, " 9.999999E-02"},
      {1e-7f, " .0000001"},
      {1.5e-7f, " 1.5E-07"},
      {-2.5e-8f, "-2.5E-08"},
      {FLT_MAX, " 3.402823E+38"},
      {std::numeric_limits<float>::denorm_min(), " 1.401298E-45"},
      // Values a program should never make still give a text.
      {inf, " 3.402823E+38"},
      {-inf, "-3.402823E+38"},
      {std::nanf(""), " 3.402823E+38"},
  };
  for (const auto& c : cases) EXPECT_EQ(number_text(c.value), c.text) << "value " << c.value;
}

// The longest leading part that makes a number counts: "25e-1x" gives 2.5, and "1E+" falls back to
// 1 because its exponent has no digits. Hexadecimal is read as a signed 16-bit value, so &HF0F0 is
// 61680 - 65536 = -3856.
TEST(TextNumber, LeadingNumberOrZero) {
  const struct {
    const char* text;
    float value;
  } cases[] = {
      {"12abc", 12.0f},     {"  -3.5", -3.5f},   {"+7", 7.0f},         {".5", 0.5f},
      {"abc", 0.0f},        {"", 0.0f},          {"-", 0.0f},          {".", 0.0f},
      {"1.5E3", 1500.0f},   {"2D2", 200.0f},     {"25e-1x", 2.5f},     {"1E", 1.0f},
      {"1E+", 1.0f},        {"3 4", 3.0f},       {"0.1", 0.1f},        {"16777217", 16777216.0f},
      {"1e99", FLT_MAX},    {"-1e99", -FLT_MAX}, {"&HFFFF", -1.0f},    {"&h7fff", 32767.0f},
      {"&H8000", -32768.0f}, {"&H10", 16.0f},    {"&HC3", 195.0f},     {"&H", 0.0f},
      {"  &HF0F0", -3856.0f},
  };
  for (const auto& c : cases) EXPECT_EQ(text_number(c.text), c.value) << "text '" << c.text << "'";
}

// The range applies after rounding: 32767.4 is above the largest 16-bit value but rounds to 32767
// and passes.
TEST(RoundInt, HalvesGoToTheEvenNeighbour) {
  const struct {
    float value;
    int result;
  } cases[] = {
      {0.5f, 0},  {1.5f, 2},   {2.5f, 2},          {-0.5f, 0},        {-1.5f, -2},
      {2.4f, 2},  {-2.6f, -3}, {32767.0f, 32767}, {-32768.0f, -32768}, {32767.4f, 32767},
  };
  for (const auto& c : cases) EXPECT_EQ(round_int(c.value), c.result) << "value " << c.value;
}

TEST(RoundInt, OutsideSixteenBitsIsOverflow) {
  // 32767.5 is a tie whose even neighbour is 32768, and -32768.6 rounds to -32769, each one step
  // outside the range.
  for (const float value : {32767.5f, 40000.0f, -32768.6f, 1e30f, std::nanf("")}) {
    try {
      (void)round_int(value);
      ADD_FAILURE() << "no failure for " << value;
    } catch (const Failure& failure) {
      EXPECT_STREQ(failure.what(), "overflow") << value;
    }
  }
}

// Negative values tell floor from truncation: -0.5 goes down to -1, not to 0.
TEST(FloorInt, LargestWholeNumberNotAbove) {
  EXPECT_EQ(floor_int(2.7f), 2.0f);
  EXPECT_EQ(floor_int(-0.5f), -1.0f);
  EXPECT_EQ(floor_int(-3.0f), -3.0f);
}

}  // namespace
}  // namespace orrery
