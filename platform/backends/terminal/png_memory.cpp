// The PNG module's whole content: libpng's simplified interface writing to
// memory at its best compression, which reports a failure in its result
// instead of jumping out of our code.
#include <png.h>

#include "orrery_module_build.h"
#include "platform/backends/terminal/picture_png.h"

namespace orrery {
namespace {

std::vector<std::uint8_t> encode_png(std::span<const std::uint8_t> colours, int width_px, int height_px,
                                     std::span<const RgbColour> palette) {
  if (width_px <= 0 || height_px <= 0 ||
      colours.size() != static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px) || palette.empty() ||
      palette.size() > 256) {
    return {};
  }
  std::vector<png_byte> colour_map;
  for (const RgbColour& colour : palette) colour_map.insert(colour_map.end(), {colour.red, colour.green, colour.blue});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_px);
  image.height = static_cast<png_uint_32>(height_px);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(palette.size());
  // Room for the pixels at eight bits each as they are, which deflate at
  // its worst and the PNG's chunks stay well within.
  png_alloc_size_t size = colours.size() + static_cast<std::size_t>(height_px) * 8 + 4096;
  std::vector<std::uint8_t> out(size);
  const int written = png_image_write_to_memory(&image, out.data(), &size, 0, colours.data(), width_px,
                                                colour_map.data());
  png_image_free(&image);
  if (written == 0) return {};
  out.resize(size);
  return out;
}

}  // namespace

extern "C" const PngModule orrery_png_module{ORRERY_MODULE_HEADER, &encode_png};

}  // namespace orrery
