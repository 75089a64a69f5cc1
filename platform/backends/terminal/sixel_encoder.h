// Sixel output for the four colours of the graphics screen, written
// directly: a colour register for each colour used, in each band of six
// pixel rows one selection of each colour that band paints with its
// columns run-length coded. Black is a colour like the others, so that a
// picture sent whole covers whatever the terminal showed beneath it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace orrery {

// Pixels of colour numbers 0-3, row after row, each drawn as scale x scale
// pixels of the picture.
struct SixelPixels {
  std::span<const std::uint8_t> pixels;
  int width = 0;
  int height = 0;
  int scale = 1;
};

// The part of the picture [left, left + width) x [top, top + height), in
// picture pixels, as one sixel image. With beneath empty every pixel of
// the frame is set, black included. Otherwise beneath is what the terminal
// is known to show there (in the layout of frame), and a pixel is sent only
// where it differs from the one beneath (the smallest image that brings a
// terminal which keeps unset pixels to the frame). The area outside the
// frame is sent as nothing. Pixels (or beneath) of another size than the
// frame's give nothing at all.
std::string encode_sixel(const SixelPixels& frame, std::span<const std::uint8_t> beneath, int left, int top,
                         int width, int height);

}  // namespace orrery
