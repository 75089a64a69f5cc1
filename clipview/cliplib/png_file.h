// Reading any PNG as 8-bit RGBA, and writing a grey PNG, through libpng.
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

// Throws std::runtime_error naming the file and what is wrong with it.
RgbaImage read_png(const std::string& path);
void write_png(const std::string& path, const GreyImage& image);

}  // namespace cliplib
