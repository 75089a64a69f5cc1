// PNG files through libpng's simplified interface, which converts every
// colour type and bit depth to the one format asked for.
#include "clipview/cliplib/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "platform/core/file_names.h"

namespace cliplib {

RgbaImage read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) {
    throw std::runtime_error(unreadable_picture(path, image.message));
  }
  if (image.width == 0 || image.height == 0 ||
      static_cast<unsigned long long>(image.width) * image.height > max_picture_pixels) {
    png_image_free(&image);
    throw std::runtime_error(too_large_picture(path, image.width, image.height));
  }
  image.format = PNG_FORMAT_RGBA;
  RgbaImage result;
  result.width_px = static_cast<int>(image.width);
  result.height_px = static_cast<int>(image.height);
  result.rgba.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, result.rgba.data(), 0, nullptr) == 0) {
    const std::string message = image.message;
    png_image_free(&image);
    throw std::runtime_error(unreadable_picture(path, message));
  }
  return result;
}

// libpng's own writing to a named file removes the file when a write fails,
// whatever the name stood for: a link to standard output, a device. The file
// is opened here instead, and only one made by this call is removed.
void write_png(const std::string& path, const GreyImage& grey) {
  bool made = true;
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOCTTY | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) {
    made = false;
    fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  }
  if (fd < 0) throw std::runtime_error("cannot write " + path + ": " + orrery::cause_text(errno));
  std::FILE* file = ::fdopen(fd, "wb");
  if (file == nullptr) {
    const int error = errno;
    ::close(fd);
    if (made) ::unlink(path.c_str());
    throw std::runtime_error("cannot write " + path + ": " + orrery::cause_text(error));
  }
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(grey.width_px);
  image.height = static_cast<png_uint_32>(grey.height_px);
  image.format = PNG_FORMAT_GRAY;
  errno = 0;
  const bool encoded = png_image_write_to_stdio(&image, file, 0, grey.grey.data(), 0, nullptr) != 0;
  int error = errno;
  bool written = encoded && std::fflush(file) == 0 && std::ferror(file) == 0;
  if (encoded && !written) error = errno;
  if (std::fclose(file) != 0 && written) {
    written = false;
    error = errno;
  }
  if (written) return;
  if (made) ::unlink(path.c_str());
  // libpng says "write error" for a failed write: the system's cause says more.
  throw std::runtime_error("cannot write " + path + ": " +
                           (error != 0 ? orrery::cause_text(error) : std::string(image.message)));
}

}  // namespace cliplib
