// The Orrery icon for the window, as the desktop shows it in the title bar
// and the task switcher: the desktop entry's icon, drawn at build time.
#pragma once

#include <array>
#include <cstdint>

namespace orrery {

inline constexpr int window_icon_px = 64;

// Rows top to bottom of red, green, blue and alpha bytes.
extern const std::array<std::uint8_t, window_icon_px * window_icon_px * 4> window_icon_rgba;

}  // namespace orrery
