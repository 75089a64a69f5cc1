// The PNG module's whole content: libpng's simplified interface writing to
// memory at its best compression, which reports a failure in its result
// instead of jumping out of our code.
#include "orrery_module_build.h"
#include "platform/backends/palette_png.h"
#include "platform/backends/terminal/picture_png.h"

namespace orrery {
namespace {

std::vector<std::uint8_t> encode_png(std::span<const std::uint8_t> colours, int width_px, int height_px,
                                     std::span<const RgbColour> palette) {
  if (!is_palette_picture(colours, width_px, height_px, palette)) return {};
  const std::vector<png_byte> colour_map = png_colour_map(palette);
  png_image image = palette_png_image(width_px, height_px, palette.size());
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
