// Blinking text where the terminal cannot blink cells itself: turned on the
// adapter's blink clock, so that every back end blinks in step, by a timer
// that runs only while a blinking cell is on the screen.
#pragma once

#include <limits>

#include "platform/base/types.h"

namespace orrery {

class TextBlink {
 public:
  // A new frame is shown at now_ms: the timer starts or stops.
  void frame_shown(const Frame& frame, bool terminal_blinks, double now_ms);

  // Whether the blinking cells are shown now (always while the timer is off).
  bool cells_on() const { return on_ || !running(); }

  // When the blink turns next; infinity while the timer is off.
  double next_turn_ms() const { return next_ms_; }

  // The blink turns if its moment has come; whether it did.
  bool turn(double now_ms);

 private:
  bool running() const { return next_ms_ < std::numeric_limits<double>::infinity(); }
  void follow_clock(double now_ms);

  bool on_ = true;
  double next_ms_ = std::numeric_limits<double>::infinity();
};

}  // namespace orrery
