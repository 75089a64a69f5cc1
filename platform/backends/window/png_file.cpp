// Through libpng's simplified interface, which reports a failure in its
// result instead of jumping out of our code.
#include "platform/backends/window/png_file.h"

#include <png.h>

#include <vector>

#include "platform/base/failure.h"

namespace orrery {

void write_png(const std::string& path, int width_px, int height_px, std::span<const std::uint8_t> colours,
               std::span<const RgbColour> palette) {
  if (width_px <= 0 || height_px <= 0 || colours.size() != static_cast<std::size_t>(width_px) * static_cast<std::size_t>(height_px) ||
      palette.empty() || palette.size() > 256) {
    throw Failure("cannot write " + path + ": not a picture");
  }
  std::vector<png_byte> colour_map;
  for (const RgbColour& colour : palette) colour_map.insert(colour_map.end(), {colour.red, colour.green, colour.blue});
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width_px);
  image.height = static_cast<png_uint_32>(height_px);
  image.format = PNG_FORMAT_RGB_COLORMAP;
  image.colormap_entries = static_cast<png_uint_32>(palette.size());
  if (png_image_write_to_file(&image, path.c_str(), 0, colours.data(), width_px, colour_map.data()) == 0) {
    const std::string reason = image.message;
    png_image_free(&image);
    throw Failure("cannot write " + path + ": " + reason);
  }
}

}  // namespace orrery
