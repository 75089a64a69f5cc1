// Turning a picture of any size into an 88 x 52 one-bit picture record, and
// a record back into a picture.
#pragma once

#include <optional>
#include <string>

#include "clipview/cliplib/images.h"

namespace cliplib {

struct Conversion {
  // Grey levels below this are ink; none: a level chosen from the picture
  // (Otsu's method, which splits its grey levels into the two most distinct
  // groups).
  std::optional<int> threshold;
  bool dither = false;  // Floyd-Steinberg error diffusion in place of a plain threshold
  bool invert = false;  // light parts become ink
};

// The picture, without its blank margins, scaled to fit 88 x 52 with its
// proportions kept and centred on white; transparent parts are white. One
// of 88 x 52 already is taken as it stands.
GreyImage fit_to_picture(const RgbaImage& source);

// The 572-byte record: ink as 1 bits, leftmost pixel in the top bit.
std::string picture_record(const GreyImage& fitted, const Conversion& conversion);

// A record as a picture: 1 bits black on white.
GreyImage record_picture(const std::string& record);

// The grey level that splits the picture's levels best, 1 to 255.
int otsu_threshold(const GreyImage& image);

}  // namespace cliplib
