// A tool of the web page's tests: writes the pictures that a dump of script
// mode should look like on the page's canvas, for the browser tests to
// compare the canvas with, pixel for pixel.
//   orrery_dump_picture DUMP_FILE OUT_FILE [N]
// OUT_FILE gets four 640 x 400 pictures of colour numbers, one byte a pixel,
// of dump N (the last when not given): with the cursor shown and blinking
// text on, the cursor hidden, then both again with blinking text off.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/dump_picture.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: orrery_dump_picture DUMP_FILE OUT_FILE [N]\n");
    return 2;
  }
  try {
    std::ifstream in(argv[1], std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto dumps = orrery::testing::parse_dumps(text);
    if (dumps.empty()) throw std::runtime_error("no dump in the file");
    const std::size_t index = argc == 4 ? std::stoul(argv[3]) - 1 : dumps.size() - 1;
    const auto& dump = dumps.at(index);
    std::ofstream out(argv[2], std::ios::binary);
    for (const bool blink_on : {true, false}) {
      for (const bool cursor_on : {true, false}) {
        const auto picture = orrery::testing::picture_of(dump, cursor_on, blink_on);
        out.write(reinterpret_cast<const char*>(picture.data()), static_cast<std::streamsize>(picture.size()));
      }
    }
    if (!out) throw std::runtime_error("cannot write the pictures");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "orrery_dump_picture: %s\n", error.what());
    return 1;
  }
  return 0;
}
