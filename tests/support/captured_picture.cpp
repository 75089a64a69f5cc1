// Reading back what a window showed.
#include "tests/support/captured_picture.h"

#include <png.h>

#include <sstream>

namespace orrery::testing {

// Turns a PPM held in memory or a PNG on disk into the same RGB Capture, and gives nullopt instead
// of a partial picture when the header is refused or the pixels cannot be read in full.
std::optional<Capture> parse_ppm(const std::string& data) {
  std::istringstream in(data);
  std::string magic;
  int maxval = 0;
  Capture capture;
  in >> magic >> capture.width >> capture.height >> maxval;
  if (magic != "P6" || maxval != 255 || capture.width <= 0 || capture.height <= 0) return std::nullopt;
  // One whitespace byte ends the header. Just that byte is dropped, because a first pixel byte may
  // itself have the value of a blank.
  in.get();
  capture.rgb.resize(static_cast<std::size_t>(capture.width * capture.height * 3));
  in.read(reinterpret_cast<char*>(capture.rgb.data()), static_cast<std::streamsize>(capture.rgb.size()));
  if (in.gcount() != static_cast<std::streamsize>(capture.rgb.size())) return std::nullopt;
  return capture;
}

std::optional<Capture> read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  Capture capture;
  capture.width = static_cast<int>(image.width);
  capture.height = static_cast<int>(image.height);
  // The size follows from the format, so the format must be set first: RGB takes three bytes a
  // pixel.
  capture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, capture.rgb.data(), 0, nullptr) == 0) return std::nullopt;
  return capture;
}

}  // namespace orrery::testing
