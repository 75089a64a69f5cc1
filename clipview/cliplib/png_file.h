// Reading any PNG as 8-bit RGBA, and writing a grey PNG, through libpng.
#pragma once

#include <string>

#include "clipview/cliplib/images.h"

namespace cliplib {

// Throws std::runtime_error naming the file and what is wrong with it.
RgbaImage read_png(const std::string& path);
void write_png(const std::string& path, const GreyImage& image);

}  // namespace cliplib
