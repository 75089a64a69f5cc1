// The cursor's scan-line shape as a terminal can show it: the adapter draws
// the cursor over the scan lines from start to stop of an eight-line cell, so
// a shape that starts high is a block and one that starts low an underline.
#pragma once

namespace orrery {

// The parameter of the terminal's cursor-style sequence (DECSCUSR) for a
// shape starting at start_line: 1, a blinking block, for a start of 4 or
// less; 3, a blinking underline, otherwise. Both blink, as the adapter's
// cursor does.
int cursor_style_parameter(int start_line);

}  // namespace orrery
