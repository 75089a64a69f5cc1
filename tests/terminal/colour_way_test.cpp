// Which colour way a terminal gets, and the fixed 256-colour entries that
// stand for the adapter's colours.
#include "platform/backends/terminal/colour_way.h"

#include <gtest/gtest.h>

#include "platform/backends/terminal/cga_colours.h"

namespace orrery {
namespace {

TEST(ColourWay, ForcedThenColortermThenTheTerminalsDescription) {
  struct Case {
    ColourHints hints;
    ColourWay expected;
  };
  const Case cases[] = {
      {{Colours::automatic, "truecolor", false, 256}, ColourWay::truecolor},
      {{Colours::automatic, "24bit", false, 8}, ColourWay::truecolor},
      {{Colours::automatic, "", true, 256}, ColourWay::truecolor},        // terminfo RGB or Tc
      {{Colours::automatic, "", false, 0x1000000}, ColourWay::palette256}, // a count alone says nothing of direct colour
      {{Colours::automatic, "yes", false, 256}, ColourWay::palette256},
      {{Colours::automatic, "", false, 88}, ColourWay::palette16},
      {{Colours::automatic, "", false, 16}, ColourWay::palette16},
      {{Colours::automatic, "", false, 8}, ColourWay::palette8},
      {{Colours::automatic, "", false, -1}, ColourWay::monochrome},
      {{Colours::truecolor, "", false, -1}, ColourWay::truecolor},
      {{Colours::palette256, "truecolor", true, 8}, ColourWay::palette256},
      {{Colours::palette16, "truecolor", true, 256}, ColourWay::palette16},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(choose_colour_way(c.hints), c.expected)
        << "forced " << static_cast<int>(c.hints.forced) << ", COLORTERM '" << c.hints.colorterm << "', direct "
        << c.hints.direct_flag << ", colors " << c.hints.colours;
  }
}

// Every expected entry is 16 or above, since users can change the first 16. Brown, 0xAA5500, is
// 170, 85, 0; the colour cube's nearest levels are 175, 95 and 0, its steps 3, 1 and 0, so the
// entry is 16 + 3 * 36 + 1 * 6 + 0 = 130.
TEST(ColourWay, AdapterColoursTakeTheNearestFixedEntries) {
  // black, blue, green, cyan, red, magenta, brown, white, then the bright ones
  const std::array<int, 16> expected = {16, 19, 34, 37, 124, 127, 130, 248, 240, 63, 83, 87, 203, 207, 227, 231};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(nearest_palette256(rgb_number(cga_palette.at(static_cast<std::size_t>(colour)))),
              expected.at(static_cast<std::size_t>(colour)))
        << "adapter colour " << colour;
  }
}

// Each sequence starts with 0, which clears what the pen had before. With eight colours, 14 on 1
// is bold and 33 on 44, adapter blue being ANSI 4. With sixteen, 12 is ANSI 9, sent as 91, and 11
// is ANSI 14, sent as background 106.
TEST(ColourWay, FewColoursShowBrightAsBoldAndBackgroundsAsReverse) {
  struct Case {
    ColourWay way;
    int foreground;
    int background;
    bool blink;
    std::string expected;
  };
  const Case cases[] = {
      {ColourWay::palette8, 14, 1, false, "\x1b[0;1;33;44m"},
      {ColourWay::palette8, 6, 0, true, "\x1b[0;33;40;5m"},
      {ColourWay::monochrome, 15, 0, false, "\x1b[0;1m"},
      {ColourWay::monochrome, 0, 7, false, "\x1b[0;7m"},
      {ColourWay::palette16, 12, 11, false, "\x1b[0;91;106m"},  // a pixel's bright background
  };
  for (const Case& c : cases) {
    EXPECT_EQ(pen_sequence(c.way, c.foreground, c.background, c.blink), c.expected)
        << "colours " << c.foreground << " on " << c.background << " in way " << static_cast<int>(c.way);
  }
}

}  // namespace
}  // namespace orrery
