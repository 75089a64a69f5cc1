// Finding the deflate module: linked in, or loaded beside the program once.
#include "platform/backends/terminal/picture_deflate.h"

namespace orrery {

std::vector<std::uint8_t> zlib_compress(std::span<const std::uint8_t> bytes) {
  static const DeflateModule* const module = [] {
    std::string why;
    return module_table(&orrery_deflate_module, deflate_module_file, "orrery_deflate_module", why);
  }();
  return module != nullptr ? module->compress(bytes) : std::vector<std::uint8_t>();
}

}  // namespace orrery
