// The sixel reader of the tests: colour registers defined in RGB percent,
// selections, run lengths, carriage returns and new bands.
#include "tests/support/sixel_canvas.h"

#include <array>
#include <cstdlib>
#include <map>

#include "platform/backends/terminal/graphics_colours.h"

namespace orrery::testing {
namespace {

// The colour number of a register defined in percent, or -1.
int colour_of_percent(int red, int green, int blue) {
  // The first of the four colours that is near in all three parts wins.
  for (int colour = 0; colour < 4; ++colour) {
    const Rgb& rgb = graphics_rgb(colour);
    // Both sides are brought to one scale, percent times 255 against byte times 100, to allow for
    // rounding to whole percent. The tolerance of 200 is two byte steps: for byte 170, 67 percent
    // differs by 17085 - 17000 = 85 and passes, while 65 percent differs by 425 and does not.
    const auto near = [](int percent, int byte) { return std::abs(percent * 255 - byte * 100) <= 100 * 2; };
    if (near(red, rgb.red) && near(green, rgb.green) && near(blue, rgb.blue)) return colour;
  }
  return -1;
}

}  // namespace

// Returns an empty string when the image ends properly, otherwise what was wrong with it. Pixels
// painted before an error stay on the canvas.
std::string draw_sixel(SixelCanvas& canvas, const std::string& bytes, int left, int top) {
  std::size_t at = bytes.find("\x1bP");
  if (at == std::string::npos) return "no sixel introducer";
  at = bytes.find('q', at);
  if (at == std::string::npos) return "no q after the introducer";
  ++at;
  // Reads digits from the shared position and moves past them; where there are none it gives 0 and
  // stays put.
  const auto number = [&]() {
    int value = 0;
    while (at < bytes.size() && bytes[at] >= '0' && bytes[at] <= '9') value = value * 10 + (bytes[at++] - '0');
    return value;
  };
  std::map<int, int> registers;
  int colour = -1;
  int x = 0;
  int band = 0;
  while (at < bytes.size()) {
    const char ch = bytes[at];
    // Inside the image an escape may only begin the terminator, ESC and a backslash.
    if (ch == '\x1b') return bytes.compare(at, 2, "\x1b\\") == 0 ? "" : "an escape inside the image";
    ++at;
    int count = 1;
    char pattern = ch;
    if (ch == '"') {
      for (int k = 0; k < 4; ++k) {
        number();
        if (k < 3 && (at >= bytes.size() || bytes[at++] != ';')) return "short raster attributes";
      }
      continue;
    }
    if (ch == '#') {
      const int reg = number();
      // In "#1;2;100;0;0" each of the four values follows its own semicolon, and the leading 2
      // means RGB. Without a semicolon the command only selects the register.
      if (at < bytes.size() && bytes[at] == ';') {
        std::array<int, 4> values{};
        for (int& value : values) {
          if (at >= bytes.size() || bytes[at++] != ';') return "a short colour definition";
          value = number();
        }
        if (values[0] != 2) return "a colour not in RGB";
        registers[reg] = colour_of_percent(values[1], values[2], values[3]);
      }
      // A definition also selects its register. One that matched no colour holds -1, which is not
      // reported here but painted as it is.
      if (registers.count(reg) == 0) return "register " + std::to_string(reg) + " used before it was defined";
      colour = registers[reg];
      continue;
    }
    if (ch == '$') {
      x = 0;
      continue;
    }
    // A band is six pixel rows high, so this goes to the left edge six rows further down.
    if (ch == '-') {
      x = 0;
      ++band;
      continue;
    }
    if (ch == '!') {
      count = number();
      if (at >= bytes.size()) return "a run without its character";
      pattern = bytes[at++];
    }
    if (pattern < '?' || pattern > '~') return std::string("an unknown character ") + std::to_string(pattern);
    // The six bits above '?' are the rows from the top: 'B' is 66 - 63 = 3 and sets the upper two.
    const int bits = pattern - '?';
    for (int k = 0; k < count; ++k, ++x) {
      for (int row = 0; row < 6; ++row) {
        // A clear bit leaves the pixel alone, so that passes in other colours, after a '$', can
        // share a band.
        if ((bits & (1 << row)) == 0) continue;
        const int px = left + x;
        const int py = top + band * 6 + row;
        // Pixels off the canvas are dropped, but x still moves on.
        if (px >= 0 && py >= 0 && px < canvas.width && py < canvas.height) {
          canvas.colours[static_cast<std::size_t>(py * canvas.width + px)] = colour;
        }
      }
    }
  }
  return "no end to the image";
}

}  // namespace orrery::testing
