// A terminal's picture area for tests: sixel images drawn onto a canvas of
// the graphics screen's colour numbers as a terminal draws them, the pixels
// an image does not set left as they were.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace orrery::testing {

struct SixelCanvas {
  int width = 0;
  int height = 0;
  std::vector<int> colours;  // row after row; -1 where a colour was none of the four

  SixelCanvas(int w, int h, int colour = 0)
      : width(w), height(h), colours(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), colour) {}
  int at(int x, int y) const { return colours[static_cast<std::size_t>(y * width + x)]; }
};

// Draws the one sixel image in bytes (from its introducer to its end) with
// its top-left pixel at (left, top); pixels outside the canvas are dropped.
// Returns what was wrong with the image, empty when nothing.
std::string draw_sixel(SixelCanvas& canvas, const std::string& bytes, int left = 0, int top = 0);

}  // namespace orrery::testing
