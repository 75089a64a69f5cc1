// Choosing the colour way and writing a cell's colours in it.
#include "platform/backends/terminal/colour_way.h"

#include <array>

#include "platform/backends/terminal/cga_colours.h"

namespace orrery {
namespace {

// The six levels of each channel in the colour cube of entries 16 to 231.
constexpr std::array<int, 6> cube_levels = {0x00, 0x5F, 0x87, 0xAF, 0xD7, 0xFF};

constexpr int first_cube_entry = 16;
constexpr int first_grey_entry = 232;
constexpr int grey_count = 24;

// Takes colours packed as 0xRRGGBB and unpacks a channel at each shift. The sum is at most 3 * 255
// * 255 = 195075, and no root is taken because callers only compare distances.
int squared_distance(int a, int b) {
  int total = 0;
  for (const int shift : {16, 8, 0}) {
    const int d = ((a >> shift) & 0xFF) - ((b >> shift) & 0xFF);
    total += d * d;
  }
  return total;
}

// Holds for entries 16 to 255 only. A cube entry is a base-6 number, red the highest digit: 196
// gives 180, digits 5, 0, 0, so 0xFF0000. The greys run from 8 at entry 232 to 238 at 255.
int palette256_value(int entry) {
  if (entry >= first_grey_entry) {
    const int level = 8 + 10 * (entry - first_grey_entry);
    return (level << 16) | (level << 8) | level;
  }
  const int cube = entry - first_cube_entry;
  const auto level = [](int index) { return cube_levels.at(static_cast<std::size_t>(index)); };
  return (level(cube / 36) << 16) | (level(cube / 6 % 6) << 8) | level(cube % 6);
}

Rgb adapter_rgb(int colour) { return cga_palette.at(static_cast<std::size_t>(colour & 15)); }

int nearest_entry_of_adapter_colour(int colour);

// The separator comes first, so something must already stand before it; pen_sequence sees to that
// by opening with a 0.
void append_number(std::string& out, int value) {
  out += ';';
  out += std::to_string(value);
}

void append_rgb(std::string& out, int introducer, const Rgb& rgb) {
  append_number(out, introducer);
  append_number(out, 2);
  append_number(out, rgb.red);
  append_number(out, rgb.green);
  append_number(out, rgb.blue);
}

}  // namespace

// A forced choice wins over every hint. Otherwise the counts are tested from the largest down, so
// a count below 8, zero or negative included, ends as monochrome.
ColourWay choose_colour_way(const ColourHints& hints) {
  switch (hints.forced) {
    case Colours::truecolor: return ColourWay::truecolor;
    case Colours::palette256: return ColourWay::palette256;
    case Colours::palette16: return ColourWay::palette16;
    case Colours::automatic: break;
  }
  if (hints.colorterm == "truecolor" || hints.colorterm == "24bit" || hints.direct_flag) return ColourWay::truecolor;
  if (hints.colours >= 256) return ColourWay::palette256;
  if (hints.colours >= 16) return ColourWay::palette16;
  if (hints.colours >= 8) return ColourWay::palette8;
  return ColourWay::monochrome;
}

// Entries 0 to 15 are passed over, since terminals let their users redefine them. On a tie the
// lower entry stays.
int nearest_palette256(int rgb) {
  int best = first_cube_entry;
  int best_distance = squared_distance(rgb, palette256_value(best));
  for (int entry = first_cube_entry + 1; entry < first_grey_entry + grey_count; ++entry) {
    const int distance = squared_distance(rgb, palette256_value(entry));
    if (distance < best_distance) {
      best = entry;
      best_distance = distance;
    }
  }
  return best;
}

std::string pen_sequence(ColourWay way, int foreground, int background, bool blink) {
  // The leading 0 resets the pen, so bold, reverse or blink from an earlier cell cannot carry
  // over.
  std::string out = "\x1b[0";
  switch (way) {
    case ColourWay::truecolor:
      append_rgb(out, 38, adapter_rgb(foreground));
      append_rgb(out, 48, adapter_rgb(background));
      break;
    case ColourWay::palette256:
      append_number(out, 38);
      append_number(out, 5);
      append_number(out, nearest_entry_of_adapter_colour(foreground));
      append_number(out, 48);
      append_number(out, 5);
      append_number(out, nearest_entry_of_adapter_colour(background));
      break;
    case ColourWay::palette16: {
      const int fg = ansi_colour(foreground);
      const int bg = ansi_colour(background);
      // The bright half has codes of its own: index 9 gives 91 here and 101 as a background.
      append_number(out, fg < 8 ? 30 + fg : 90 + fg - 8);
      append_number(out, bg < 8 ? 40 + bg : 100 + bg - 8);
      break;
    }
    case ColourWay::palette8:
      // Eight colours have no bright half, so bold stands in for a bright foreground; a bright
      // background loses its intensity.
      if ((foreground & 8) != 0) append_number(out, 1);
      append_number(out, 30 + (ansi_colour(foreground) & 7));
      append_number(out, 40 + (ansi_colour(background) & 7));
      break;
    case ColourWay::monochrome:
      if ((foreground & 8) != 0) append_number(out, 1);
      // Any background other than 0 or 8 shows as reverse video.
      if ((background & 7) != 0) append_number(out, 7);
      break;
  }
  if (blink) append_number(out, 5);
  out += 'm';
  return out;
}

namespace {

// Searched once for all sixteen, as the screen makes its colour sequences.
int nearest_entry_of_adapter_colour(int colour) {
  static const std::array<int, 16> entries = [] {
    std::array<int, 16> found{};
    // rgb_number packs the colour in the form squared_distance unpacks.
    for (int c = 0; c < 16; ++c) found.at(static_cast<std::size_t>(c)) = nearest_palette256(rgb_number(adapter_rgb(c)));
    return found;
  }();
  return entries.at(static_cast<std::size_t>(colour & 15));
}

}  // namespace

}  // namespace orrery
