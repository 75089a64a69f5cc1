// End-to-end tests of the graphics screen in script mode: the graphics probe
// draws text, boxes and images in mode 1, scrolls, fails, and goes back to
// the text screen; the tests compare its graphics dumps with golden pictures.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fonts/font.h"
#include "tests/support/script_run.h"

namespace {

using orrery::testing::Dump;
using orrery::testing::run_script;
using orrery::testing::ScriptResult;

// The top-left corner that the probe draws, 48 x 24 pixels: "Hi" and two
// boxes; images of stripes by copy, by XOR on colour 3, inverted, by AND on
// colour 2 and by OR; "ok" and a box clipped at the screen's left edge.
const char* const corner =
    "330033000033000000000000222222220000000000000000\n"
    "330033000000000000000000222222220000000000000000\n"
    "330033000333000011111111222222220000000000000000\n"
    "333333000033000011111111222222220000000000000000\n"
    "330033000033000011111111222222220000000000000000\n"
    "330033000033000011111111222222220000000000000000\n"
    "330033000333300000000000222222220000000000000000\n"
    "000000000000000000000000222222220000000000000000\n"
    "012301233210321032103210002200220123012300000000\n"
    "123012302103210321032103022002201230123000000000\n"
    "230123011032103210321032220022002301230100000000\n"
    "301230120321032103210321200220023012301200000000\n"
    "000000000000000000000000000000000000000000000000\n"
    "000000000000000000000000000000000000000000000000\n"
    "000000000000000000000000000000000000000000000000\n"
    "000000000000000000000000000000000000000000000000\n"
    "000000000000000033300000000000000000000000000000\n"
    "000000000000000003300000000000000000000000000000\n"
    "000000000333300003300330000000000000000000000000\n"
    "000000003300330003303300000000000000000000000000\n"
    "333300003300330003333000000000000000000000000000\n"
    "333300003300330003303300000000000000000000000000\n"
    "333300000333300033300330000000000000000000000000\n"
    "333300000000000000000000000000000000000000000000\n";

// run_script sets ORRERY_DISPLAY=headless.
ScriptResult probe(const std::string& key_script) { return run_script(GRAPHICS_PROBE, key_script); }

// Pixel rows first..last of a graphics dump, cut to the columns [x0, x0 + w).
std::string crop(const Dump& dump, int first, int last, int x0, int w) {
  std::string out;
  for (int y = first; y <= last; ++y)
    out += dump.rows.at(static_cast<std::size_t>(y)).substr(static_cast<std::size_t>(x0), static_cast<std::size_t>(w)) +
           "\n";
  return out;
}

// Pixels outside the box [0, w) x [0, h) that are not colour 0, each as
// "(x, y)", for a message that shows where they are.
std::string lit_outside(const Dump& dump, int w, int h) {
  std::string out;
  for (int y = 0; y < 200; ++y) {
    const std::string& row = dump.rows.at(static_cast<std::size_t>(y));
    for (int x = 0; x < 320; ++x) {
      if ((x >= w || y >= h) && row[static_cast<std::size_t>(x)] != '0')
        out += "(" + std::to_string(x) + ", " + std::to_string(y) + ") ";
    }
  }
  return out;
}

std::string glyph_picture(std::uint8_t ch) {
  std::string out;
  for (const std::uint8_t bits : orrery::glyph_8x8(ch)) {
    for (int bit = 7; bit >= 0; --bit) out += ((bits >> bit) & 1) != 0 ? '3' : '0';
    out += '\n';
  }
  return out;
}

void expect_graphics_dump(const Dump& dump) {
  EXPECT_EQ(dump.mode, 1);
  EXPECT_EQ(dump.width, 40);
  ASSERT_EQ(dump.rows.size(), 200u);
  for (const std::string& row : dump.rows) ASSERT_EQ(row.size(), 320u);
}

TEST(GraphicsScriptMode, DrawsInMode1AndComesBackToTheTextScreen) {
  const ScriptResult result = probe("\"1\" snap \"0\" snap");
  ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
  ASSERT_EQ(result.dumps.size(), 3u);
  const Dump& drawn = result.dumps[0];
  expect_graphics_dump(drawn);
  EXPECT_EQ(drawn.cursor_row, 5);
  EXPECT_EQ(drawn.cursor_col, 1);
  EXPECT_TRUE(drawn.cursor_on);
  EXPECT_EQ(crop(drawn, 0, 23, 0, 48), corner);
  EXPECT_EQ(lit_outside(drawn, 48, 24), "");

  for (const Dump* back : {&result.dumps[1], &result.last_dump()}) {
    EXPECT_EQ(back->mode, 0);
    EXPECT_EQ(back->width, 80);
    EXPECT_EQ(back->screen(), "BACK" + std::string(24, '\n'));
    EXPECT_EQ(back->cursor_col, 5);
  }
  EXPECT_EQ(result.end_reason(), "keys");
}

TEST(GraphicsScriptMode, LineEndsOnTheLastRowScrollThePixels) {
  const ScriptResult result = probe("\"1s\" snap");
  ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
  const Dump& scrolled = result.dumps.at(0);
  expect_graphics_dump(scrolled);
  // Two rows scrolled off: the corner's third text row is now the first.
  const std::string third_row = std::string(corner).substr(16 * 49);
  EXPECT_EQ(crop(scrolled, 0, 7, 0, 48), third_row);
  const char letters[] = {'a', 'b', 'c', 'd'};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(crop(scrolled, (19 + i) * 8, (19 + i) * 8 + 7, 0, 8),
              glyph_picture(static_cast<std::uint8_t>(letters[i])))
        << letters[i] << " on text row " << 20 + i;
  }
  std::string two_blank_rows;
  for (int y = 0; y < 16; ++y) two_blank_rows += std::string(320, '0') + "\n";
  EXPECT_EQ(crop(scrolled, 23 * 8, 199, 0, 320), two_blank_rows) << "text rows 24 and 25";
  EXPECT_EQ(scrolled.cursor_row, 24);
  EXPECT_EQ(scrolled.cursor_col, 1);
}

TEST(GraphicsScriptMode, AnImageThatDoesNotFitEndsTheRunAndDrawsNothing) {
  const ScriptResult result = probe("\"1f\"");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_TRUE(
      result.logged("error illegal function call: put_image at (316, 0): an image of 8 x 4 pixels does not "
                    "fit the screen"))
      << result.stderr_text;
  EXPECT_EQ(result.end_reason(), "error");
  const Dump& last = result.last_dump();
  expect_graphics_dump(last);
  EXPECT_EQ(crop(last, 0, 23, 0, 48), corner);
  EXPECT_EQ(lit_outside(last, 48, 24), "");
}

}  // namespace
