// Cursor shapes to terminal cursor styles.
#include "platform/backends/terminal/cursor_shape.h"

namespace orrery {

namespace {
// The lowest start line that still covers the upper half of the cell.
constexpr int last_block_start_line = 4;
constexpr int blinking_block = 1;
constexpr int blinking_underline = 3;
}  // namespace

int cursor_style_parameter(int start_line) {
  return start_line <= last_block_start_line ? blinking_block : blinking_underline;
}

}  // namespace orrery
