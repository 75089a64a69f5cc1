// The 640 x 400 picture that a dump of script mode should look like on a
// screen that shows pixels, painted straight from the dump with the font, so
// that the pixels of a window or a page can be checked against the dump.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/support/script_run.h"

namespace orrery::testing {

// Colour numbers 0-15, one a pixel, row by row.
using Picture = std::vector<std::uint8_t>;

// A text cell (row and column from 1, width 40 or 80) as the font draws it,
// with the cursor's pixel rows (bit 0 the top) over it.
void paint_cell(Picture& picture, int row, int col, int width, std::uint8_t ch, std::uint8_t attr,
                bool glyph_shown = true, std::uint16_t cursor = 0);

// A text dump with the cursor (the default underline: the last four pixel
// rows of its cell) shown or not and blinking text in its on or off phase;
// a graphics dump in two by two pixels of its four colours.
Picture picture_of(const Dump& dump, bool cursor_on, bool blink_on = true);

}  // namespace orrery::testing
