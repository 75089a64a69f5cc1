// The four colours of the graphics screen as the adapter shows them in its
// usual palette: black, then bright cyan, magenta and white.
#pragma once

#include <array>

#include "platform/backends/terminal/cga_colours.h"

namespace orrery {

inline const Rgb& graphics_rgb(int colour) {
  return cga_palette.at(graphics_mode_colours.at(static_cast<std::size_t>(colour & 3)));
}

// The one of the four nearest to a colour that an encoder gave back, which
// may be a step or two off or a blend of some of them; only the colours of
// mask (bit c for colour c) are candidates, all four when it names none.
inline int nearest_graphics_colour(int red, int green, int blue, unsigned mask = 0xF) {
  if ((mask & 0xF) == 0) mask = 0xF;
  int best = 0;
  long best_distance = -1;
  for (int colour = 0; colour < 4; ++colour) {
    if ((mask & (1u << colour)) == 0) continue;
    const Rgb& rgb = graphics_rgb(colour);
    const long dr = red - rgb.red;
    const long dg = green - rgb.green;
    const long db = blue - rgb.blue;
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = colour;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace orrery
