// Drawing into the pixels of the graphics screen (mode 1): the glyphs of the
// 40 x 25 text grid, filled boxes and packed images, and what a drawing does
// to the characters the cells it covers are known to hold.
#pragma once

#include <cstdint>
#include <span>

#include "platform/base/types.h"

namespace orrery::graphics {

inline constexpr int cell_px = 8;
inline constexpr int text_colour = 3;
inline constexpr int background_colour = 0;

// A frame's pixels, all of colour 0.
void clear_pixels(Frame& frame);

// The glyph of ch into the pixels of the text cell (1-based row and column),
// in the text colour on the background.
void draw_glyph(Frame& frame, int row, int col, std::uint8_t ch);

// Text rows first..last blanked to the background, across the whole width.
void blank_text_rows(Frame& frame, int first_row, int last_row);

// The pixels of text rows top+1..bottom moved up by one text row; the
// pixels of row bottom are left as they were.
void scroll_text_rows(Frame& frame, int top_row, int bottom_row);

// A filled box between two corners given in either order, clipped to the
// screen. Fails on a colour outside 0-3.
void fill_box(Frame& frame, int x1, int y1, int x2, int y2, int colour);

// A packed image with its top-left pixel at (x, y): word 0 the width in bits
// (two a pixel), word 1 the height, then the rows, each padded to a whole
// byte, the bytes of each word low-order first, four pixels a byte with the
// leftmost in the top bits. Fails, drawing nothing, on an image that does
// not lie wholly on the screen, a buffer shorter than its header says, or an
// unknown action.
void put_image(Frame& frame, int x, int y, std::span<const std::int16_t> image, int action);

}  // namespace orrery::graphics
