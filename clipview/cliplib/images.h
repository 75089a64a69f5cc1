// The pictures cliplib converts: the source in 8-bit RGBA, however it was
// read (a PNG file through libpng, or a picture decoded by a browser), and
// the grey picture it is fitted into.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cliplib {

struct RgbaImage {
  int width_px = 0;
  int height_px = 0;
  std::vector<std::uint8_t> rgba;  // four bytes a pixel, row by row
};

struct GreyImage {
  int width_px = 0;
  int height_px = 0;
  std::vector<std::uint8_t> grey;  // one byte a pixel, 0 black to 255 white
};

// Pictures larger than this are refused rather than held in memory (at
// four bytes a pixel, 128 MB).
inline constexpr unsigned long long max_picture_pixels = 1ULL << 25;

// Why a picture file cannot be taken: it cannot be read as a picture (why
// says what the reader found), or it is too large.
std::string unreadable_picture(const std::string& path, const std::string& why);
std::string too_large_picture(const std::string& path, unsigned long long width_px, unsigned long long height_px);

}  // namespace cliplib
