// Runtime: the graphics screen. The pixels live beside the text cells in
// TextScreen, which draws the text of mode 1 into them.
#include <string>

#include "platform/core/runtime_state.h"

namespace orrery {

// The colour switch only turned the colour signal of a composite monitor on
// or off; a display of today always shows the colours, so it is taken and
// has no effect. The screen has one page in each mode.
void Runtime::set_screen_mode(int mode, int colour_switch, int page) {
  (void)colour_switch;
  if (page != 0) {
    throw Failure("illegal function call: set_screen_mode " + std::to_string(mode) + ", page " +
                  std::to_string(page) + " (the screen has page 0 only)");
  }
  state_->screen.set_mode(mode);
}

void Runtime::draw_line(int x1, int y1, int x2, int y2, int colour) {
  state_->screen.draw_box(x1, y1, x2, y2, colour);
}

void Runtime::put_image(int x, int y, std::span<const std::int16_t> image, int action) {
  state_->screen.put_image(x, y, image, action);
}

}  // namespace orrery
