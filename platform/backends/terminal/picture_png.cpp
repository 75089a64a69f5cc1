// Finding the PNG module: linked in, or loaded beside the program once.
#include "platform/backends/terminal/picture_png.h"

namespace orrery {

std::vector<std::uint8_t> picture_png(std::span<const std::uint8_t> colours, int width_px, int height_px,
                                      std::span<const RgbColour> palette) {
  static const PngModule* const module = [] {
    std::string why;
    return module_table(&orrery_png_module, png_module_file, "orrery_png_module", why);
  }();
  return module != nullptr ? module->encode(colours, width_px, height_px, palette) : std::vector<std::uint8_t>();
}

}  // namespace orrery
