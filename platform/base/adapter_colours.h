// The colours of the colour display adapter as RGB, for every back end that
// draws pixels itself: the sixteen of the text screen and the four that the
// graphics screen picks from them.
#pragma once

#include <array>
#include <cstdint>

namespace orrery {

struct RgbColour {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const RgbColour&, const RgbColour&) = default;
};

// In the adapter's own order (1 blue, 4 red, 6 brown). Brown is not dark
// yellow: the colour monitor halves the green of that one colour, hence
// #AA5500.
inline constexpr std::array<RgbColour, 16> adapter_colours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

// The four colours of the 320 x 200 graphics screen as adapter colours:
// black, then the bright cyan, magenta and white of its usual palette.
inline constexpr std::array<std::uint8_t, 4> graphics_mode_colours = {0, 11, 13, 15};

}  // namespace orrery
