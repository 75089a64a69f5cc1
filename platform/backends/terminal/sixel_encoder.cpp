// The sixel encoder. Each band is read once into one bit pattern of six rows
// for each colour and column; then each colour with a bit set is written as
// its selection, the patterns as characters, and repeats as run lengths.
#include "platform/backends/terminal/sixel_encoder.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "platform/backends/terminal/graphics_colours.h"

namespace orrery {
namespace {

constexpr int band_rows = 6;
constexpr int colours = 4;
// "!count char" is as long as the characters themselves below four.
constexpr int shortest_run = 4;

int byte_to_percent(int value) { return (value * 100 + 127) / 255; }

void append_number(std::string& out, int value) { out += std::to_string(value); }

void append_run(std::string& out, char ch, int count) {
  if (count >= shortest_run) {
    out += '!';
    append_number(out, count);
    out += ch;
  } else {
    out.append(static_cast<std::size_t>(count), ch);
  }
}

// One colour's patterns across a band, its trailing empty columns left out.
void append_patterns(std::string& out, const std::uint8_t* patterns, int width) {
  int end = width;
  while (end > 0 && patterns[end - 1] == 0) --end;
  for (int x = 0; x < end;) {
    int next = x + 1;
    while (next < end && patterns[next] == patterns[x]) ++next;
    append_run(out, static_cast<char>('?' + patterns[x]), next - x);
    x = next;
  }
}

}  // namespace

std::string encode_sixel(const SixelPixels& frame, std::span<const std::uint8_t> beneath, int left, int top,
                         int width, int height) {
  const auto pixels =
      static_cast<std::size_t>(std::max(frame.width, 0)) * static_cast<std::size_t>(std::max(frame.height, 0));
  if (frame.pixels.size() != pixels || (!beneath.empty() && beneath.size() != pixels)) return {};
  const int scale = std::max(frame.scale, 1);
  width = std::max(width, 0);
  height = std::max(height, 0);
  // The frame's column for each column of the part, -1 outside the frame.
  std::vector<int> source_x(static_cast<std::size_t>(width));
  for (int x = 0; x < width; ++x) {
    const int fx = (left + x) / scale;
    source_x[static_cast<std::size_t>(x)] = left + x >= 0 && fx < frame.width ? fx : -1;
  }
  // patterns[c * width + x]: the rows of the band that column x paints in colour c.
  std::vector<std::uint8_t> patterns(static_cast<std::size_t>(colours * width));
  std::string body;
  std::array<bool, colours> used{};
  for (int band = 0; band * band_rows < height; ++band) {
    std::fill(patterns.begin(), patterns.end(), 0);
    std::array<bool, colours> in_band{};
    for (int r = 0; r < band_rows && band * band_rows + r < height; ++r) {
      const int y = top + band * band_rows + r;
      const int fy = y / scale;
      if (y < 0 || fy >= frame.height) continue;
      const std::size_t row = static_cast<std::size_t>(fy) * static_cast<std::size_t>(frame.width);
      const std::uint8_t* now = frame.pixels.data() + row;
      const std::uint8_t* shown = beneath.empty() ? nullptr : beneath.data() + row;
      const auto bit = static_cast<std::uint8_t>(1u << r);
      for (int x = 0; x < width; ++x) {
        const int fx = source_x[static_cast<std::size_t>(x)];
        if (fx < 0) continue;
        const int colour = now[fx] & 3;
        if (shown != nullptr && colour == (shown[fx] & 3)) continue;
        patterns[static_cast<std::size_t>(colour * width + x)] |= bit;
        in_band[static_cast<std::size_t>(colour)] = true;
      }
    }
    // Sent whole, a band's commonest colour paints every pixel of it first,
    // in one run where it has the band to itself, and the others paint
    // their own pixels over it: a later colour of a band overwrites.
    std::array<int, colours> order{0, 1, 2, 3};
    if (beneath.empty()) {
      std::array<int, colours> count{};
      for (int colour = 0; colour < colours; ++colour)
        for (int x = 0; x < width; ++x)
          count[static_cast<std::size_t>(colour)] +=
              std::popcount(patterns[static_cast<std::size_t>(colour * width + x)]);
      const int base = static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
      std::uint8_t* base_patterns = patterns.data() + static_cast<std::size_t>(base * width);
      for (int colour = 0; colour < colours; ++colour)
        for (int x = 0; x < width && colour != base; ++x)
          base_patterns[x] |= patterns[static_cast<std::size_t>(colour * width + x)];
      std::rotate(order.begin(), order.begin() + base, order.begin() + base + 1);
    }
    if (band > 0) body += '-';
    bool first = true;
    for (const int colour : order) {
      if (!in_band[static_cast<std::size_t>(colour)]) continue;
      used[static_cast<std::size_t>(colour)] = true;
      if (!first) body += '$';
      first = false;
      body += '#';
      append_number(body, colour);
      append_patterns(body, patterns.data() + static_cast<std::size_t>(colour * width), width);
    }
  }
  // Bands that paint nothing at the end need not be gone down to.
  while (!body.empty() && body.back() == '-') body.pop_back();
  // Pixel aspect 1:1, and the pixels the image does not set (outside the
  // frame, or as they were beneath) keep what the terminal shows there.
  std::string out = "\x1bP0;1;0q\"1;1;";
  append_number(out, width);
  out += ';';
  append_number(out, height);
  for (int colour = 0; colour < colours; ++colour) {
    if (!used[static_cast<std::size_t>(colour)]) continue;
    const Rgb& rgb = graphics_rgb(colour);
    out += '#';
    append_number(out, colour);
    out += ";2;";
    append_number(out, byte_to_percent(rgb.red));
    out += ';';
    append_number(out, byte_to_percent(rgb.green));
    out += ';';
    append_number(out, byte_to_percent(rgb.blue));
  }
  out += body;
  out += "\x1b\\";
  return out;
}

}  // namespace orrery
