// PNG files through libpng's simplified interface, which converts every
// colour type and bit depth to the one format asked for.
#include "clipview/cliplib/png_file.h"

#include <png.h>

#include <stdexcept>

namespace cliplib {
namespace {

// Pictures larger than this are refused rather than decoded into memory
// (at four bytes a pixel, 128 MB).
constexpr unsigned long long max_pixels = 1ULL << 25;

}  // namespace

RgbaImage read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    throw std::runtime_error("cannot read " + path + " as a PNG picture: " + image.message);
  }
  if (image.width == 0 || image.height == 0 ||
      static_cast<unsigned long long>(image.width) * image.height > max_pixels) {
    png_image_free(&image);
    throw std::runtime_error("cannot read " + path + ": a picture of " + std::to_string(image.width) + " x " +
                             std::to_string(image.height) + " pixels is too large");
  }
  image.format = PNG_FORMAT_RGBA;
  RgbaImage result;
  result.width_px = static_cast<int>(image.width);
  result.height_px = static_cast<int>(image.height);
  result.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr) == 0) {
    const std::string message = image.message;
    png_image_free(&image);
    throw std::runtime_error("cannot read " + path + " as a PNG picture: " + message);
  }
  return result;
}

void write_png(const std::string& path, const GreyImage& grey) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(grey.width_px);
  image.height = static_cast<png_uint_32>(grey.height_px);
  image.format = PNG_FORMAT_GRAY;
  if (png_image_write_to_file(&image, path.c_str(), 0, grey.grey.data(), 0, nullptr) == 0) {
    throw std::runtime_error("cannot write " + path + ": " + image.message);
  }
}

}  // namespace cliplib
