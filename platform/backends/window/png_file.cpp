// Through libpng's simplified interface, which reports a failure in its
// result instead of jumping out of our code.
#include "platform/backends/window/png_file.h"

#include <vector>

#include "platform/backends/palette_png.h"
#include "platform/base/failure.h"

namespace orrery {

void write_png(const std::string& path, int width_px, int height_px, std::span<const std::uint8_t> colours,
               std::span<const RgbColour> palette) {
  if (!is_palette_picture(colours, width_px, height_px, palette)) {
    throw Failure("cannot write " + path + ": not a picture");
  }
  const std::vector<png_byte> colour_map = png_colour_map(palette);
  png_image image = palette_png_image(width_px, height_px, palette.size());
  if (png_image_write_to_file(&image, path.c_str(), 0, colours.data(), width_px, colour_map.data()) == 0) {
    const std::string reason = image.message;
    png_image_free(&image);
    throw Failure("cannot write " + path + ": " + reason);
  }
}

}  // namespace orrery
