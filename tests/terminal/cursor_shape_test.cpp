// The cursor's scan-line shape as the terminal's cursor style.
#include "platform/backends/terminal/cursor_shape.h"

#include <gtest/gtest.h>

namespace orrery {
namespace {

TEST(CursorShape, HighStartIsABlockAndLowStartAnUnderline) {
  struct Case {
    int start_line;
    int style;
  };
  // 1 is a blinking block, 3 a blinking underline. The field editor's 3 to 7
  // is a block; the usual 6 to 7 an underline.
  const Case cases[] = {{0, 1}, {3, 1}, {4, 1}, {5, 3}, {6, 3}, {7, 3}, {31, 3}};
  for (const Case& c : cases) {
    EXPECT_EQ(cursor_style_parameter(c.start_line), c.style) << "start line " << c.start_line;
  }
}

}  // namespace
}  // namespace orrery
