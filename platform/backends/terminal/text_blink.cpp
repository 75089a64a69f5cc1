// The terminal's blink timer.
#include "platform/backends/terminal/text_blink.h"

#include "platform/backends/pixel/blink_clock.h"

namespace orrery {

void TextBlink::frame_shown(const Frame& frame, bool terminal_blinks, double now_ms) {
  const bool any_blinking = !terminal_blinks && frame_has_blinking_text(frame);
  if (any_blinking && !running()) {
    follow_clock(now_ms);
  } else if (!any_blinking) {
    next_ms_ = std::numeric_limits<double>::infinity();
  }
}

bool TextBlink::turn(double now_ms) {
  if (!running() || now_ms < next_ms_) return false;
  follow_clock(now_ms);
  return true;
}

// The text's blink as the adapter's blink clock has it (the terminal shows
// its own cursor).
void TextBlink::follow_clock(double now_ms) {
  on_ = phases_at(now_ms).text_on;
  next_ms_ = next_blink_turn_ms(now_ms, false, true);
}

}  // namespace orrery
