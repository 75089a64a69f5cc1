// Clearing the window to black: the black pen, the clear, and blanks in
// every cell around the box that is painted next, but never the
// bottom-right cell of a terminal that scrolls on writing it.
#include "platform/backends/terminal/terminal_capabilities.h"

#include <gtest/gtest.h>

namespace orrery {
namespace {

TEST(TerminalCapabilities, ClearToBlackBlanksTheMarginAroundTheBox) {
  TerminalCapabilities caps;  // no cup: cursor moves of its own
  caps.colours = ColourWay::palette16;
  const std::string start = "\x1b[0;37;40m\x1b[H\x1b[2J";
  // A window of 3 x 5 with a box of 1 x 3 in its middle.
  EXPECT_EQ(caps.clear_to_black(3, 5, {1, 1, 1, 3}),
            start + "\x1b[1;1H     \x1b[2;1H \x1b[2;5H \x1b[3;1H     \x1b[m");
  caps.last_cell_scrolls = true;
  EXPECT_EQ(caps.clear_to_black(3, 5, {1, 1, 1, 3}),
            start + "\x1b[1;1H     \x1b[2;1H \x1b[2;5H \x1b[3;1H    \x1b[m");
  // No box: every cell; a box as large as the window: none.
  caps.last_cell_scrolls = false;
  EXPECT_EQ(caps.clear_to_black(1, 2, {}), start + "\x1b[1;1H  \x1b[m");
  EXPECT_EQ(caps.clear_to_black(2, 2, {0, 0, 2, 2}), start + "\x1b[m");
  caps.colours = ColourWay::truecolor;
  EXPECT_TRUE(caps.clear_to_black(1, 1, {0, 0, 1, 1}).starts_with("\x1b[0;38;2;170;170;170;48;2;0;0;0m"));
}

}  // namespace
}  // namespace orrery
