// Adapter colours to terminal colours.
#include "platform/backends/terminal/cga_colours.h"

namespace orrery {
namespace {

// Going to ANSI swaps bits 0 and 2 of the three low bits, so 1 gives 4 and 6 gives 3. Bit 3,
// brightness, bypasses the table: 9 gives 4 + 8 = 12.
constexpr std::array<int, 8> ansi_of_cga = {0, 4, 2, 6, 1, 5, 3, 7};

}  // namespace

int ansi_colour(int cga_colour) {
  const int colour = cga_colour & 0x0F;
  return ansi_of_cga.at(static_cast<std::size_t>(colour & 7)) + (colour & 8);
}

CellColours split_attribute(std::uint8_t attribute) {
  return CellColours{attribute & 0x0F, (attribute >> 4) & 0x07, (attribute & 0x80) != 0};
}

int rgb_number(const Rgb& colour) { return (colour.red << 16) | (colour.green << 8) | colour.blue; }

}  // namespace orrery
