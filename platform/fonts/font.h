// The adapters' screen fonts: every glyph of code page 437 as rows of eight
// pixels, one byte a row, the leftmost pixel in the top bit.
#pragma once

#include <cstdint>
#include <span>

namespace orrery {

// The colour adapter's 8 x 8 font, used by the graphics screen's text.
std::span<const std::uint8_t> glyph_8x8(std::uint8_t ch);

// The 8 x 16 font of the later adapters, for text drawn in a window.
std::span<const std::uint8_t> glyph_8x16(std::uint8_t ch);

}  // namespace orrery
