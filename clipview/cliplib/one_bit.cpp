// Blank margins cut away, scaling by averaging many samples a pixel, so
// that thin lines of a large picture still darken the pixels they cross,
// then a threshold or error diffusion down to one bit.
#include "clipview/cliplib/one_bit.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "clipview/library_format.h"

namespace cliplib {
namespace {

using clipview::picture_height_px;
using clipview::picture_record_bytes;
using clipview::picture_row_bytes;
using clipview::picture_width_px;

// Converts between full-colour pictures, grey pictures of the library's fixed size and packed
// one-bit records. On the way in, fit_to_picture crops and scales the source onto a white canvas,
// and picture_record then decides ink or paper for each pixel, asking otsu_threshold for a level
// when none is given and dithering is off. record_picture goes the other way, from bits to black
// and white. The two record functions must agree on the bit order and row length, or extracted
// pictures would come out scrambled. No state is kept between calls.
constexpr int max_samples_a_side = 16;

// The grey level of a source pixel laid on white.
float grey_on_white(const RgbaImage& source, int x, int y) {
  // The product is formed in size_t, so a large picture cannot overflow an int. In a picture 100
  // pixels wide, x 5 and y 2 give byte 820.
  const std::size_t at = 4 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(source.width_px) +
                              static_cast<std::size_t>(x));
  const float r = source.rgba[at];
  const float g = source.rgba[at + 1];
  const float b = source.rgba[at + 2];
  const float alpha = static_cast<float>(source.rgba[at + 3]) / 255.0f;
  // The weights add up to 1, so the level stays within 0 to 255.
  const float level = 0.299f * r + 0.587f * g + 0.114f * b;
  // Black with an alpha of 128 comes out at about 127; with an alpha of 0 the colour no longer
  // counts and the result is white.
  return level * alpha + 255.0f * (1.0f - alpha);
}

std::uint8_t to_level(float value) {
  // lround returns a long, so the limits are longs as well: clamp needs one type for all three.
  return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

}  // namespace

namespace {

// The part of the picture that is not blank: pixels laid on white that are
// lighter than this count as margin.
constexpr float margin_level = 250.0f;

struct Bounds {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

Bounds content_bounds(const RgbaImage& source) {
  // The edges start inside out, so the first pixel with content sets all four.
  int left = source.width_px;
  int top = source.height_px;
  int right = -1;
  int bottom = -1;
  for (int y = 0; y < source.height_px; ++y) {
    for (int x = 0; x < source.width_px; ++x) {
      if (grey_on_white(source, x, y) >= margin_level) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = std::max(bottom, y);
    }
  }
  // A blank picture has no content to crop to. Returning all of it keeps width and height above
  // zero, and fit_to_picture divides by both.
  if (right < 0) return {0, 0, source.width_px, source.height_px};
  return {left, top, right - left + 1, bottom - top + 1};
}

}  // namespace

GreyImage fit_to_picture(const RgbaImage& source) {
  // A picture of the library's own size is taken pixel for pixel, so that
  // one extracted, touched up and added again keeps its place.
  const bool own_size = source.width_px == picture_width_px && source.height_px == picture_height_px;
  const Bounds content = own_size ? Bounds{0, 0, source.width_px, source.height_px} : content_bounds(source);
  GreyImage fitted;
  fitted.width_px = picture_width_px;
  fitted.height_px = picture_height_px;
  fitted.grey.assign(static_cast<std::size_t>(picture_width_px * picture_height_px), 255);

  // The tighter axis decides. Content of 352 x 104 gives 0.25 and 0.5, so the scale is 0.25 and
  // the result 88 x 26, placed at left 0 and top 13.
  const float scale = std::min(static_cast<float>(picture_width_px) / static_cast<float>(content.width),
                               static_cast<float>(picture_height_px) / static_cast<float>(content.height));
  // The lower limit keeps very thin content visible: 1000 x 1 scales to a height of 0.088, which
  // would round to no rows.
  const int width = std::clamp(static_cast<int>(std::lround(static_cast<float>(content.width) * scale)), 1,
                               picture_width_px);
  const int height = std::clamp(static_cast<int>(std::lround(static_cast<float>(content.height) * scale)), 1,
                                picture_height_px);
  const int left = (picture_width_px - width) / 2;
  const int top = (picture_height_px - height) / 2;
  // About two samples for each source pixel along an axis: a scale of 0.25 takes 8 x 8 samples
  // over 4 x 4 source pixels. Below a scale of 0.125 the cap of 16 holds the work down, and from 2
  // upwards one sample is enough.
  const int samples = std::clamp(static_cast<int>(std::ceil(2.0f / scale)), 1, max_samples_a_side);
  // Source pixels per picture pixel, along each axis.
  const float step_x = static_cast<float>(content.width) / static_cast<float>(width);
  const float step_y = static_cast<float>(content.height) / static_cast<float>(height);

  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      float sum = 0;
      for (int j = 0; j < samples; ++j) {
        // The half puts each sample in the middle of its share of the pixel. With 8 samples and a
        // step of 4, the first lies at 0.25 and the last at 3.75.
        const float fy = (static_cast<float>(y) + (static_cast<float>(j) + 0.5f) / static_cast<float>(samples)) * step_y;
        const int sy = content.top + std::min(static_cast<int>(fy), content.height - 1);
        for (int i = 0; i < samples; ++i) {
          const float fx =
              (static_cast<float>(x) + (static_cast<float>(i) + 0.5f) / static_cast<float>(samples)) * step_x;
          // The limit keeps a position rounded up to the far edge inside the content.
          const int sx = content.left + std::min(static_cast<int>(fx), content.width - 1);
          sum += grey_on_white(source, sx, sy);
        }
      }
      const auto at = static_cast<std::size_t>((top + y) * picture_width_px + left + x);
      fitted.grey[at] = to_level(sum / static_cast<float>(samples * samples));
    }
  }
  return fitted;
}

int otsu_threshold(const GreyImage& image) {
  std::array<float, 256> histogram{};
  // For a picture of 88 x 52 the counts and sums are whole numbers well below 2^24, which a float
  // holds exactly, so the comparisons with zero below can be relied on.
  for (const std::uint8_t level : image.grey) histogram[level] += 1;
  const auto total = static_cast<float>(image.grey.size());
  float sum_all = 0;
  for (std::size_t level = 0; level < histogram.size(); ++level) sum_all += static_cast<float>(level) * histogram[level];

  float weight_dark = 0;
  float sum_dark = 0;
  float best_spread = -1;
  // Stays the answer when all pixels share one level, since each split then leaves a group empty.
  int best = 128;
  // Levels below t are dark; t runs over every split that leaves both groups.
  for (int t = 1; t < 256; ++t) {
    weight_dark += histogram[static_cast<std::size_t>(t - 1)];
    sum_dark += static_cast<float>(t - 1) * histogram[static_cast<std::size_t>(t - 1)];
    const float weight_light = total - weight_dark;
    if (weight_dark == 0 || weight_light == 0) continue;
    const float mean_dark = sum_dark / weight_dark;
    const float mean_light = (sum_all - sum_dark) / weight_light;
    // This is the variance between the groups times the square of the total; the constant factor
    // does not change which split wins.
    const float spread = weight_dark * weight_light * (mean_dark - mean_light) * (mean_dark - mean_light);
    // Among equal splits the lowest wins. An extracted picture holding both 0 and 255 gives 1,
    // which still makes 0 ink and 255 paper.
    if (spread > best_spread) {
      best_spread = spread;
      best = t;
    }
  }
  return best;
}

std::string picture_record(const GreyImage& fitted, const Conversion& conversion) {
  const int threshold = conversion.threshold.value_or(conversion.dither ? 128 : otsu_threshold(fitted));
  // Floats, because diffused errors are fractions and can push a level below 0 or above 255.
  std::vector<float> level(fitted.grey.begin(), fitted.grey.end());
  if (conversion.invert) {
    for (float& value : level) value = 255.0f - value;
  }
  std::string record(static_cast<std::size_t>(picture_record_bytes), '\0');
  const auto cell = [](int x, int y) { return static_cast<std::size_t>(y * picture_width_px + x); };
  for (int y = 0; y < picture_height_px; ++y) {
    for (int x = 0; x < picture_width_px; ++x) {
      const float value = level[cell(x, y)];
      const bool ink = value < static_cast<float>(threshold);
      if (conversion.dither) {
        // The error goes right and to the row below, in the classic 7-3-5-1 sixteenths.
        const float error = value - (ink ? 0.0f : 255.0f);
        // A value of 100 made ink leaves an error of 100: 43.75 goes right, then 18.75, 31.25 and
        // 6.25 to the row below. These pixels are still to be visited, so the loops must run left
        // to right and downwards. Shares that would fall outside the picture are dropped.
        if (x + 1 < picture_width_px) level[cell(x + 1, y)] += error * 7.0f / 16.0f;
        if (y + 1 < picture_height_px) {
          if (x > 0) level[cell(x - 1, y + 1)] += error * 3.0f / 16.0f;
          level[cell(x, y + 1)] += error * 5.0f / 16.0f;
          if (x + 1 < picture_width_px) level[cell(x + 1, y + 1)] += error * 1.0f / 16.0f;
        }
      }
      if (ink) {
        auto& byte = record[static_cast<std::size_t>(y * picture_row_bytes + x / 8)];
        // Pixel x 10 of row 1 is bit 0x20 of byte 12. The cast to unsigned char keeps a set top
        // bit from being extended as a sign.
        byte = static_cast<char>(static_cast<unsigned char>(byte) | (0x80u >> (x % 8)));
      }
    }
  }
  return record;
}

GreyImage record_picture(const std::string& record) {
  GreyImage picture;
  picture.width_px = picture_width_px;
  picture.height_px = picture_height_px;
  picture.grey.assign(static_cast<std::size_t>(picture_width_px * picture_height_px), 255);
  for (int y = 0; y < picture_height_px; ++y) {
    for (int x = 0; x < picture_width_px; ++x) {
      // at() throws std::out_of_range for a record too short to hold the pixel.
      const auto byte = static_cast<unsigned char>(record.at(static_cast<std::size_t>(y * picture_row_bytes + x / 8)));
      if ((byte & (0x80u >> (x % 8))) != 0) picture.grey[static_cast<std::size_t>(y * picture_width_px + x)] = 0;
    }
  }
  return picture;
}

}  // namespace cliplib
