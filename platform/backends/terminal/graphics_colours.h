// The four colours of the graphics screen as the adapter shows them in its
// usual palette: black, then bright cyan, magenta and white.
#pragma once

#include <array>

#include "platform/backends/terminal/cga_colours.h"

namespace orrery {

inline constexpr std::array<int, 4> graphics_cga_colours = {0, 11, 13, 15};

inline const Rgb& graphics_rgb(int colour) {
  return cga_palette.at(static_cast<std::size_t>(graphics_cga_colours.at(static_cast<std::size_t>(colour & 3))));
}

}  // namespace orrery
