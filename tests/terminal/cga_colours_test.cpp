// Adapter colours as a terminal shows them.
#include "platform/backends/terminal/cga_colours.h"

#include <gtest/gtest.h>

namespace orrery {
namespace {

TEST(CgaColours, MapToTheAnsiColoursOfTheSameName) {
  // black blue green cyan red magenta brown white, then the bright ones
  const std::array<int, 16> expected = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int cga = 0; cga < 16; ++cga) {
    EXPECT_EQ(ansi_colour(cga), expected.at(static_cast<std::size_t>(cga))) << "adapter colour " << cga;
  }
}

TEST(CgaColours, AttributeSplitsIntoBlinkBackgroundAndForeground) {
  struct Case {
    std::uint8_t attribute;
    CellColours expected;
  };
  const Case cases[] = {
      {0x07, {7, 0, false}}, {0x1F, {15, 1, false}}, {0x70, {0, 7, false}},
      {0x8C, {12, 0, true}}, {0xFE, {14, 7, true}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(split_attribute(c.attribute), c.expected) << "attribute " << int{c.attribute};
  }
}

TEST(CgaColours, BrownIsTheAdaptersOwnBrown) {
  EXPECT_EQ(rgb_number(cga_palette.at(6)), 0xAA5500);
  EXPECT_EQ(rgb_number(cga_palette.at(14)), 0xFFFF55);
}

}  // namespace
}  // namespace orrery
