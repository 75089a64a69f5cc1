// The deflate module's whole content: zlib's compress2 at its best level.
#include <zlib.h>

#include "orrery_module_build.h"
#include "platform/backends/terminal/picture_deflate.h"

namespace orrery {
namespace {

std::vector<std::uint8_t> compress_best(std::span<const std::uint8_t> bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()),
                Z_BEST_COMPRESSION) != Z_OK) {
    return {};
  }
  out.resize(size);
  return out;
}

}  // namespace

extern "C" const DeflateModule orrery_deflate_module{ORRERY_MODULE_HEADER, &compress_best};

}  // namespace orrery
