// A small program for the end-to-end tests of the graphics screen: each key
// takes it one step on, from the text screen into mode 1, where it writes
// text, draws boxes and images in the screen's top-left corner, scrolls,
// and back to the text screen. "f" asks for an image that does not fit; "b"
// draws a bar over row 25, which the text screen's rule for a window of 24
// rows wants blank; "n" covers the screen in noise, which no way of sending
// a picture makes small.
#include <cstdint>
#include <vector>

#include "platform/program_main.h"

namespace {

using orrery::Runtime;
using orrery::Text;
namespace image_action = orrery::image_action;

// One word of two bytes, the left one in the low-order half.
constexpr std::int16_t word(unsigned left, unsigned right) {
  return static_cast<std::int16_t>(static_cast<std::uint16_t>(left | right << 8));
}

// 8 x 4 pixels: the colours 0, 1, 2, 3 twice a row, each row shifted one
// colour on from the last.
const std::vector<std::int16_t> stripes{16, 4, word(0x1B, 0x1B), word(0x6C, 0x6C), word(0xB1, 0xB1), word(0xC6, 0xC6)};

void draw_corner(Runtime& rt) {
  rt.locate(1, 1);
  rt.print_text("Hi");
  rt.draw_line(16, 2, 23, 5, 1);
  rt.draw_line(31, 7, 24, 0, 2);  // corners in the other order
  rt.put_image(0, 8, stripes, image_action::copy);
  rt.draw_line(8, 8, 15, 11, 3);
  rt.put_image(8, 8, stripes, image_action::combine_xor);
  rt.put_image(16, 8, stripes, image_action::inverted_copy);
  rt.draw_line(24, 8, 31, 11, 2);
  rt.put_image(24, 8, stripes, image_action::combine_and);
  rt.put_image(32, 8, stripes, image_action::combine_or);
  rt.locate(3, 2);
  rt.print_text("ok");
  rt.draw_line(-10, 20, 3, 23, 3);  // clipped at the left edge
}

void draw_noise(Runtime& rt) {
  std::uint32_t state = 1;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      state = state * 1664525u + 1013904223u;
      rt.draw_line(x, y, x, y, static_cast<int>(state >> 30));
    }
  }
}

void run_probe(Runtime& rt) {
  rt.print_text("TEXT BEFORE");
  for (;;) {
    const Text key = rt.wait_key();
    switch (key[0]) {
      case '1':
        rt.set_screen_mode(1);
        draw_corner(rt);
        rt.locate(5, 1);
        break;
      case 's':
        // Four lines from row 22: the last two scroll the corner up by two rows.
        rt.locate(22, 1);
        for (const char* line : {"a", "b", "c", "d"}) rt.print_line(line);
        break;
      case '0':
        rt.set_screen_mode(0);
        rt.print_text("BACK");
        break;
      case 'f':
        rt.put_image(316, 0, stripes, image_action::copy);
        break;
      case 'b':
        rt.draw_line(0, 192, 319, 199, 2);
        break;
      case 'n':
        draw_noise(rt);
        break;
      case 'q':
        rt.end_program();
      default:
        break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const orrery::Program program{{"graphics_probe", "draws on the graphics screen (for tests)", "graphics_probe", false}, run_probe};
  return orrery::run_program(program, argc, argv);
}
