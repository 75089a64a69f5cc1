// Whole frames of 1/60 s, so that both blinks keep in step as the
// adapter's do, from one counter.
#include "platform/backends/pixel/blink_clock.h"

#include <cmath>
#include <limits>

namespace orrery {
namespace {

// Reads both blinks from the frame number by division. No state is kept, so times may be asked for
// repeatedly or out of order. The frame tests tell a caller which blinks matter to
// next_blink_turn_ms.
constexpr double frames_per_second = 60;
constexpr long long text_blink_frames = 16;
constexpr long long cursor_blink_frames = 8;

long long frame_number(double time_ms) { return static_cast<long long>(std::floor(time_ms * frames_per_second / 1000)); }

double time_of_frame(long long frame) { return static_cast<double>(frame) * 1000 / frames_per_second; }

}  // namespace

bool frame_has_blinking_text(const Frame& frame) {
  if (frame.mode != 0) return false;
  for (int row = 1; row <= screen_rows; ++row) {
    for (int col = 1; col <= frame.width; ++col) {
      if ((frame.cell(row, col).attr & 0x80) != 0) return true;
    }
  }
  return false;
}

bool frame_shows_cursor(const Frame& frame) {
  return frame.mode == 0 && frame.cursor_visible && frame.cursor_row >= 1 && frame.cursor_row <= screen_rows &&
         frame.cursor_col >= 1 && frame.cursor_col <= frame.width &&
         cursor_rows(frame.cursor_start_line, frame.cursor_stop_line) != 0;
}

BlinkPhases phases_at(double time_ms) {
  const long long frame = frame_number(time_ms);
  // Even spans are the on phases: at frame 20 text is off (20 / 16 = 1) and the cursor on (20 / 8
  // = 2).
  return BlinkPhases{(frame / text_blink_frames) % 2 == 0, (frame / cursor_blink_frames) % 2 == 0};
}

double next_blink_turn_ms(double time_ms, bool cursor_blinks, bool text_blinks) {
  long long period_frames = 0;
  if (cursor_blinks) {
    period_frames = cursor_blink_frames;
  } else if (text_blinks) {
    period_frames = text_blink_frames;
  } else {
    return std::numeric_limits<double>::infinity();
  }
  // Rounds up to the next multiple of the period: 100 ms is frame 6, so the cursor turns at frame
  // 8, about 133.3 ms.
  return time_of_frame((frame_number(time_ms) / period_frames + 1) * period_frames);
}

}  // namespace orrery
