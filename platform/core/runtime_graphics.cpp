// Runtime: the graphics screen.
#include "platform/core/runtime_state.h"

namespace orrery {

void Runtime::set_screen_mode(int mode, int colour_switch, int page) {
  (void)colour_switch;
  (void)page;
  throw Failure("illegal function call: set_screen_mode " + std::to_string(mode) + " (no graphics yet)");
}

void Runtime::draw_line(int x1, int y1, int x2, int y2, int colour) {
  (void)x1, (void)y1, (void)x2, (void)y2, (void)colour;
  throw Failure("illegal function call: draw_line (no graphics yet)");
}

void Runtime::put_image(int x, int y, std::span<const std::int16_t> image, int action) {
  (void)x, (void)y, (void)image, (void)action;
  throw Failure("illegal function call: put_image (no graphics yet)");
}

}  // namespace orrery
