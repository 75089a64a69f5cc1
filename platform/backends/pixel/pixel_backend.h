// What the back ends that show the adapter's picture share: the frame shown,
// taken anew only when its generation changes; the picture painted from it,
// at the blink phases painted; and the failure's text. A back end of this
// kind only presents the damaged regions of the picture with its border.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backends/pixel/blink_clock.h"
#include "platform/backends/pixel/screen_picture.h"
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

  void report_failure(std::string_view message) final { failure_message_ = message; }

 protected:
  // Shows the regions of the picture that changed (none: only the border
  // may have), with the border colour around the picture.
  virtual void present(const std::vector<PictureRect>& damage, int border) = 0;

  // Nothing of the picture can be seen (a hidden window): nothing is painted
  // and nothing blinks until it can.
  virtual bool out_of_sight() const { return false; }

  // The whole picture is to be shown again, though nothing in it changed.
  virtual bool needs_repaint() const { return false; }

  // Paints what changed since the last paint: a new frame, a blink phase
  // that turned, a picture to be shown again.
  void refresh() {
    if (!has_shown_ || out_of_sight()) return;
    const BlinkPhases phases = phases_at(now_ms());
    if (!frame_changed_ && phases == painted_phases_ && !needs_repaint()) return;
    present(frame_changed_ ? picture_.paint(shown_, phases) : picture_.paint_blink_turn(shown_, phases),
            border_of_shown());
    frame_changed_ = false;
    painted_phases_ = phases;
  }

  // When the picture next changes by itself; infinity when nothing blinks,
  // nothing is shown yet or nothing can be seen.
  double next_turn_of_shown_ms(double now) const {
    if (!has_shown_ || out_of_sight()) return forever_ms;
    return next_blink_turn_ms(now, frame_shows_cursor(shown_), blinking_cells_);
  }

  // The failure that ends the run over the picture, when one was reported;
  // false when none was.
  bool present_failure() {
    if (failure_message_.empty()) return false;
    present({picture_.paint_notice(failure_message_)}, border_of_shown());
    return true;
  }

  // The colour around the picture: the text modes' border; graphics modes
  // have none.
  int border_of_shown() const { return shown_.mode == 0 ? shown_.border : 0; }

  const ScreenPicture& picture() const { return picture_; }
  const Frame& shown_frame() const { return shown_; }
  const std::string& failure_message() const { return failure_message_; }

 private:
  Frame shown_;
  bool has_shown_ = false;
  bool frame_changed_ = false;  // since the last paint
  bool blinking_cells_ = false;
  ScreenPicture picture_;
  BlinkPhases painted_phases_;
  std::string failure_message_;
};

}  // namespace orrery
