// The sixteen colours of the colour display adapter, and how an attribute
// byte maps to what a terminal can show.
#pragma once

#include <array>
#include <cstdint>

namespace orrery {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
};

// The adapter's palette, in its own order (1 blue, 4 red, 6 brown). Brown is
// not dark yellow: the monitor halves its green, hence #AA5500.
inline constexpr std::array<Rgb, 16> cga_palette = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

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
