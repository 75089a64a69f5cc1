// The screen fonts rendered at build time: known glyphs as pictures, and
// every character that is not a blank drawn with something.
#include <string>

#include <gtest/gtest.h>

#include "platform/fonts/font.h"

namespace orrery {
namespace {

std::string picture(std::span<const std::uint8_t> rows) {
  std::string out;
  for (const std::uint8_t row : rows) {
    for (int bit = 7; bit >= 0; --bit) out += ((row >> bit) & 1) != 0 ? '#' : '.';
    out += '\n';
  }
  return out;
}

TEST(Font, KnownGlyphsOfTheColourAdapter) {
  EXPECT_EQ(picture(glyph_8x8('A')),
            "..##....\n"
            ".####...\n"
            "##..##..\n"
            "##..##..\n"
            "######..\n"
            "##..##..\n"
            "##..##..\n"
            "........\n");
  // Line-drawing characters reach the cell's edges, so that boxes join up.
  EXPECT_EQ(picture(glyph_8x8(205)),  // the double horizontal line
            "........\n"
            "........\n"
            "########\n"
            "........\n"
            "########\n"
            "........\n"
            "........\n"
            "........\n");
}

TEST(Font, EveryCharacterButTheBlanksHasPixels) {
  for (int ch = 0; ch < 256; ++ch) {
    const bool blank = ch == 0 || ch == 32 || ch == 255;
    for (const auto& glyph : {glyph_8x8(static_cast<std::uint8_t>(ch)), glyph_8x16(static_cast<std::uint8_t>(ch))}) {
      bool lit = false;
      for (const std::uint8_t row : glyph) lit = lit || row != 0;
      EXPECT_EQ(lit, !blank) << "character " << ch << ", " << glyph.size() << " rows";
    }
  }
  EXPECT_EQ(glyph_8x8(65).size(), 8u);
  EXPECT_EQ(glyph_8x16(65).size(), 16u);
}

TEST(Font, TheFullBlockFillsBothCells) {
  for (const std::uint8_t row : glyph_8x8(219)) EXPECT_EQ(row, 0xFF);
  for (const std::uint8_t row : glyph_8x16(219)) EXPECT_EQ(row, 0xFF);
}

}  // namespace
}  // namespace orrery
