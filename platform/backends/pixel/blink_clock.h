// The adapter's blinks on the clock of the run: it counts the frames of its
// 60 Hz picture and turns blinking text every 16 frames and the cursor every
// 8 (about 1.9 and 3.75 times a second, on and off).
#pragma once

#include "platform/backends/pixel/screen_picture.h"

namespace orrery {

// Whether any cell of the text screen blinks (attribute bit 7; text modes
// only).
bool frame_has_blinking_text(const Frame& frame);

// Whether the frame shows a cursor, which then blinks: a text mode, the
// cursor visible, within the screen and covering some rows of its cell.
bool frame_shows_cursor(const Frame& frame);

// Where both blinks stand at time_ms after the start of the run.
BlinkPhases phases_at(double time_ms);

// The first moment after time_ms at which a blink turns: the cursor's when
// cursor_blinks (text turns on every second turn of it), else the text's;
// infinity when neither blinks.
double next_blink_turn_ms(double time_ms, bool cursor_blinks, bool text_blinks);

}  // namespace orrery
