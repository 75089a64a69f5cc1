// What the back ends that show the adapter's picture share: the frame shown,
// taken anew only when its generation changes, and when its blinks next turn.
#pragma once

#include <cstddef>

#include "platform/backends/pixel/blink_clock.h"
#include "platform/backends/real_time_backend.h"

namespace orrery {

class PixelBackend : public RealTimeBackend {
 public:
  void show(const Frame& frame, Moment moment, KeySink& keys) final {
    if (moment != Moment::end) pump(keys);
    if (!has_shown_ || frame.generation != shown_.generation) {
      shown_ = frame;
      has_shown_ = true;
      frame_changed_ = true;
      blinking_cells_ = frame_has_blinking_text(shown_);
    }
    refresh();
  }

  void collect_keys(KeySink& keys) final {
    pump(keys);
    refresh();
  }

 protected:
  // Delivers the keys that have arrived, without waiting; how many.
  virtual std::size_t pump(KeySink& keys) = 0;
  // Paints what changed since the last paint.
  virtual void refresh() = 0;

  // When the frame shown next changes by itself; infinity when nothing
  // blinks or nothing is shown yet.
  double next_turn_of_shown_ms(double now) const {
    if (!has_shown_) return forever_ms;
    return next_blink_turn_ms(now, frame_shows_cursor(shown_), blinking_cells_);
  }

  // The colour around the picture: the text modes' border; graphics modes
  // have none.
  int border_of_shown() const { return shown_.mode == 0 ? shown_.border : 0; }

  Frame shown_;
  bool has_shown_ = false;
  bool frame_changed_ = false;  // since the last paint
  bool blinking_cells_ = false;
};

}  // namespace orrery
