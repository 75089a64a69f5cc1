// Pictures that window tests read back: a capture of a window as import
// writes it (binary PPM), or a PNG file the program saved, as RGB pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orrery::testing {

struct Capture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  std::uint32_t at(int x, int y) const {
    const auto i = static_cast<std::size_t>((y * width + x) * 3);
    return static_cast<std::uint32_t>(rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
  }
};

// A binary PPM (P6, maxval 255).
std::optional<Capture> parse_ppm(const std::string& data);

// A PNG file as RGB, through libpng's simplified interface.
std::optional<Capture> read_png(const std::string& path);

}  // namespace orrery::testing
