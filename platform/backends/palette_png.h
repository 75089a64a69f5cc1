// The set-up of libpng's simplified interface for a picture of colour
// numbers with its palette, shared by the PNG module and the window's
// screenshots; only code that links libpng includes it.
#pragma once

#include <png.h>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/base/adapter_colours.h"

namespace orrery {

// Whether colours holds width_px x height_px colour numbers and the palette
// fits a PNG's (1 to 256 entries).
inline bool is_palette_picture(std::span<const std::uint8_t> colours, int width_px, int height_px,
                               std::span<const RgbColour> palette) {
  return width_px > 0 && height_px > 0 &&
         colours.size() == static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px) &&
         !palette.empty() && palette.size() <= 256;
}

// The palette as libpng's colour map: red, green, blue bytes of each entry.
inline std::vector<png_byte> png_colour_map(std::span<const RgbColour> palette) {
  std::vector<png_byte> colour_map;
  colour_map.reserve(palette.size() * 3);
  for (const RgbColour& colour : palette) colour_map.insert(colour_map.end(), {colour.red, colour.green, colour.blue});
  return colour_map;
}

// The image header for a picture of is_palette_picture's shape.
inline png_image palette_png_image(int width_px, int height_px, std::size_t palette_size) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_px);
  image.height = static_cast<png_uint_32>(height_px);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(palette_size);
  return image;
}

}  // namespace orrery
