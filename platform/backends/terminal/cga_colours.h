// The sixteen colours of the colour display adapter, and how an attribute
// byte maps to what a terminal can show.
#pragma once

#include <array>
#include <cstdint>

#include "platform/base/adapter_colours.h"

namespace orrery {

// The adapter's palette, shared with every back end that draws pixels.
using Rgb = RgbColour;
inline constexpr const std::array<Rgb, 16>& cga_palette = adapter_colours;

// The ANSI colour index (0-15) nearest to an adapter colour (0-15): the
// adapter puts blue at 1 and red at 4, ANSI the other way round.
int ansi_colour(int cga_colour);

// The parts of an attribute byte: bit 7 blink, bits 6-4 background, 3-0 foreground.
struct CellColours {
  int foreground = 7;
  int background = 0;
  bool blink = false;
  friend bool operator==(const CellColours&, const CellColours&) = default;
};

CellColours split_attribute(std::uint8_t attribute);

// A colour as a 24-bit number 0xRRGGBB, as direct-colour terminals take it.
int rgb_number(const Rgb& colour);

}  // namespace orrery
