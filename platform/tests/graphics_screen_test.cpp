// The graphics screen: text drawn into the pixels of the 40 x 25 grid, filled
// boxes, packed images with each action, refusals that draw nothing, and the
// way back to the text screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/fonts/font.h"
#include "platform/tests/test_support.h"

namespace orrery {
namespace {

using testing::failure_of;
using testing::make_run;
using testing::screen_text;

// Pixels are stored row by row, so (319, 199) is index 63999. at() checks only that final index:
// an x of 320 on row 0 would silently read (0, 1), while any read of the empty mode 0 vector
// throws.
int pixel(const Frame& f, int x, int y) { return f.pixels.at(static_cast<std::size_t>(y * graphics_width_px + x)); }

// Pixels of the box from (x0, y0), w wide and h high, as rows of digits.
std::string picture(const Frame& f, int x0, int y0, int w, int h) {
  std::string out;
  for (int y = y0; y < y0 + h; ++y) {
    // Adding the colour to '0' gives one character per pixel only for colours 0 to 9; the graphics
    // screen's 0 to 3 fit, so each row of a picture is exactly w digits and a line end.
    for (int x = x0; x < x0 + w; ++x) out += static_cast<char>('0' + pixel(f, x, y));
    out += '\n';
  }
  return out;
}

// How many pixels outside the box [x0, x1] x [y0, y1] are not colour 0.
int lit_outside(const Frame& f, int x0, int y0, int x1, int y1) {
  int count = 0;
  for (int y = 0; y < graphics_height_px; ++y) {
    for (int x = 0; x < graphics_width_px; ++x) {
      // Both ends of the box are inclusive, so a cell of 8 pixels is passed as x0 to x0 + 7. The
      // test counts non-zero pixels only, so something drawn outside in colour 0 over the
      // background goes unseen.
      if ((x < x0 || x > x1 || y < y0 || y > y1) && pixel(f, x, y) != 0) ++count;
    }
  }
  return count;
}

// True for an empty vector as well, so on its own it does not prove that a graphics frame exists;
// callers that care check the size or the mode too.
bool all_background(const Frame& f) {
  return std::all_of(f.pixels.begin(), f.pixels.end(), [](std::uint8_t p) { return p == 0; });
}

// A packed image: the header, then the bytes, two to a word, low-order first.
std::vector<std::int16_t> image(int width_bits, int height, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::int16_t> words{static_cast<std::int16_t>(width_bits), static_cast<std::int16_t>(height)};
  for (std::size_t i = 0; i < bytes.size(); i += 2) {
    // An odd number of bytes leaves the last word's high byte zero: the single byte 0xFF becomes
    // the word 0x00FF.
    const int high = i + 1 < bytes.size() ? bytes[i + 1] : 0;
    // The pair 0x1B, 0xE4 becomes 0xE41B. Going through uint16_t before int16_t keeps the bit
    // pattern, although the word then reads as the negative number -7141.
    words.push_back(static_cast<std::int16_t>(static_cast<std::uint16_t>(bytes[i] | (high << 8))));
  }
  return words;
}

// Runs the whole round trip from both text widths, since the width to come back to has to survive
// a mode whose own width is 40. The text, the cursor and the narrow window set beforehand are
// there to show that the switch clears or resets them.
TEST(GraphicsScreen, Mode1StartsClearWithA40ColumnGridAndMode0ReturnsToTheWidthInForce) {
  for (const int text_width : {40, 80}) {
    auto run = make_run();
    Runtime& rt = run.rt();
    rt.set_width(text_width);
    rt.print_text("left behind");
    rt.set_text_window(3, 10);
    rt.set_screen_mode(1);
    // The reference is read again after the switch back to mode 0, so this also relies on frame()
    // handing out the live frame and not a snapshot.
    const Frame& f = rt.frame();
    EXPECT_EQ(f.mode, 1);
    EXPECT_EQ(f.width, 40);
    // An assertion that stops the test, because the background check after it would pass on an
    // empty vector.
    ASSERT_EQ(f.pixels.size(), 320u * 200u);
    EXPECT_TRUE(all_background(f));
    // screen_text gives an empty line for a blank row, so 25 cleared rows come out as 25 line
    // ends.
    EXPECT_EQ(screen_text(f, 1, 25), std::string(25, '\n'));
    EXPECT_EQ(rt.cursor_row(), 1);
    EXPECT_EQ(rt.cursor_col(), 1);
    EXPECT_EQ(rt.screen_char(1, 1), ' ');
    // Column 41 has to be refused in the 80 column round too: the limit follows the grid of mode
    // 1, not the width set earlier.
    EXPECT_EQ(failure_of([&] { rt.locate(1, 41); }), "illegal function call: locate 1, 41");

    // Leaves both characters and pixels on the screen, so that the empty text screen expected
    // after mode 0 is the result of clearing.
    rt.locate(24, 1);
    rt.print_text("graphics text");
    rt.draw_line(0, 0, 319, 199, 2);
    rt.set_screen_mode(0);
    EXPECT_EQ(f.mode, 0) << text_width;
    EXPECT_EQ(f.width, text_width);
    EXPECT_TRUE(f.pixels.empty());
    EXPECT_EQ(screen_text(f, 1, 25), std::string(25, '\n'));
    // The text window was reset: a line end on row 24 scrolls the whole screen.
    rt.locate(24, 1);
    // The x is written on row 24 and the line end then moves it to row 23, leaving row 24 blank.
    rt.print_line("x");
    EXPECT_EQ(screen_text(f, 23, 24), "x\n\n") << text_width;
  }
}

TEST(GraphicsScreen, TextIsItsGlyphsPixelsAtItsCellInColour3) {
  const struct {
    int row;
    int col;
    std::uint8_t ch;
  } cases[] = {{1, 1, 'A'}, {1, 40, 127}, {13, 20, 1}, {25, 1, 'g'}, {25, 40, 206}, {7, 9, 219}, {2, 2, 19}};
  // Each case gets a fresh run, so every lit pixel found outside the cell comes from the one
  // character printed. The cells include the screen's corners, where a wrong offset would run off
  // the grid, and codes such as 1, 19 and 127 that must be drawn as glyphs.
  for (const auto& c : cases) {
    auto run = make_run();
    Runtime& rt = run.rt();
    rt.set_screen_mode(1);
    rt.set_color(14, 1);  // the graphics screen's text has one look whatever the colours
    rt.locate(c.row, c.col);
    // Codes above 127 may turn negative in a char: 206 becomes -50 where char is signed. The
    // screen_char check below therefore also proves that the code comes back as 206.
    rt.print_text(Text(1, static_cast<char>(c.ch)));
    const std::string where =
        "character " + std::to_string(c.ch) + " at " + std::to_string(c.row) + ", " + std::to_string(c.col);
    // Rows and columns count from 1 and pixels from 0: the cell at row 13, column 20 starts at x
    // 152, y 96.
    const int x0 = (c.col - 1) * 8;
    const int y0 = (c.row - 1) * 8;
    std::string expected;
    for (const std::uint8_t bits : glyph_8x8(c.ch)) {
      // The top bit of a glyph row is its leftmost pixel. Clear bits are expected as colour 0, so
      // the colours set above must affect neither the strokes nor the cell's background.
      for (int bit = 7; bit >= 0; --bit) expected += ((bits >> bit) & 1) != 0 ? '3' : '0';
      expected += '\n';
    }
    EXPECT_EQ(picture(rt.frame(), x0, y0, 8, 8), expected) << where;
    EXPECT_EQ(lit_outside(rt.frame(), x0, y0, x0 + 7, y0 + 7), 0) << where;
    EXPECT_EQ(rt.screen_char(c.row, c.col), c.ch) << where;
  }
}

TEST(GraphicsScreen, TextGoldenPictureAndWrapAt40Columns) {
  auto run = make_run();
  Runtime& rt = run.rt();
  rt.set_screen_mode(1);
  rt.print_text("Hi");
  EXPECT_EQ(picture(rt.frame(), 0, 0, 16, 8),
            "3300330000330000\n"
            "3300330000000000\n"
            "3300330003330000\n"
            "3333330000330000\n"
            "3300330000330000\n"
            "3300330000330000\n"
            "3300330003333000\n"
            "0000000000000000\n");
  // Two columns are left on row 3 and the number takes six characters with its trailing space, so
  // it moves to row 4 whole and is not split. The cursor ends in column 7, which counts that space
  // even though screen_text does not show it.
  rt.locate(3, 39);
  rt.print_number(-12.5f);  // "-12.5 " does not fit in the row's last two columns
  EXPECT_EQ(screen_text(rt.frame(), 3, 4), "\n-12.5\n");
  EXPECT_EQ(rt.cursor_row(), 4);
  EXPECT_EQ(rt.cursor_col(), 7);
}

TEST(GraphicsScreen, ScrollingMovesThePixelsOfTheWindowAndClearingBlanksOnlyIt) {
  auto run = make_run();
  Runtime& rt = run.rt();
  rt.set_screen_mode(1);
  rt.locate(25, 1);
  rt.print_text("Z");
  // Kept as a string before anything scrolls, so that the later comparison is with the old pixels.
  // Row 25 starts at y 24 * 8 = 192.
  const std::string z_pixels = picture(rt.frame(), 0, 192, 8, 8);
  rt.locate(1, 1);
  rt.print_text("top");
  rt.locate(24, 1);
  rt.print_text("A");
  const std::string a_pixels = picture(rt.frame(), 0, 184, 8, 8);
  // The cursor is on row 24, the last row that scrolls, so this line end moves rows 1 to 24 up by
  // one: the A goes from y 184 to y 176 and its old cell must be blank.
  rt.print_line();
  const Frame& f = rt.frame();
  EXPECT_EQ(picture(f, 0, 176, 8, 8), a_pixels);
  std::string blank_cell;
  for (int y = 0; y < 8; ++y) blank_cell += "00000000\n";
  EXPECT_EQ(picture(f, 0, 184, 8, 8), blank_cell);
  EXPECT_EQ(picture(f, 0, 192, 8, 8), z_pixels) << "row 25 never scrolls";
  EXPECT_EQ(screen_text(f, 1, 1), "\n") << "row 1 scrolled off";
  EXPECT_EQ(screen_text(f, 23, 25), "A\n\nZ\n");

  // clear_screen blanks the window's rows only, pixels and characters.
  rt.draw_line(0, 0, 319, 199, 1);
  rt.set_text_window(5, 6);
  rt.print_text("in");
  rt.clear_screen();
  // Rows 5 and 6 cover y 32 to 47. The strip runs from y 31 to 48, so its first and last pixels
  // lie just outside the window and must keep the box's colour 1, with 16 cleared pixels between
  // them.
  EXPECT_EQ(picture(f, 0, 31, 1, 18), "1\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n0\n1\n");
  // Clearing sends the cursor to the top row of the window, not to row 1 of the screen.
  EXPECT_EQ(rt.cursor_row(), 5);
}

TEST(GraphicsScreen, BoxesWithCornersInEitherOrderClippedAtEveryEdge) {
  const struct {
    const char* name;
    int x1, y1, x2, y2;
    int colour;
    int left, top, right, bottom;  // the box expected; right < left: none
  } cases[] = {
      {"corners in order", 10, 20, 30, 40, 1, 10, 20, 30, 40},
      {"corners swapped", 30, 40, 10, 20, 2, 10, 20, 30, 40},
      {"one corner pair crossed", 30, 20, 10, 40, 3, 10, 20, 30, 40},
      {"one pixel", 5, 5, 5, 5, 3, 5, 5, 5, 5},
      {"clipped at the left", -50, 10, 4, 12, 1, 0, 10, 4, 12},
      {"clipped at the top", 8, -1, 9, 3, 2, 8, 0, 9, 3},
      {"clipped at the right", 300, 0, 400, 0, 3, 300, 0, 319, 0},
      {"clipped at the bottom", 0, 190, 2, 1000, 1, 0, 190, 2, 199},
      {"larger than the screen", 1000, 1000, -1000, -1000, 2, 0, 0, 319, 199},
      {"wholly left of the screen", -9, 0, -1, 50, 3, 1, 0, 0, 0},
      {"wholly below the screen", 0, 200, 319, 250, 3, 1, 0, 0, 0},
  };
  for (const auto& c : cases) {
    auto run = make_run();
    Runtime& rt = run.rt();
    rt.set_screen_mode(1);
    // draw_line fills the box, and both corners belong to it: (10, 20) to (30, 40) is 21 x 21
    // pixels. Corners may come in either order on each axis separately, and coordinates off the
    // screen are clipped, not refused.
    rt.draw_line(c.x1, c.y1, c.x2, c.y2, c.colour);
    const Frame& f = rt.frame();
    // The cases wholly off the screen carry the empty box 1, 0, 0, 0 and must leave every pixel at
    // colour 0.
    if (c.right < c.left) {
      EXPECT_TRUE(all_background(f)) << c.name;
      continue;
    }
    // Mismatches are counted so that a bad box gives one failure and not up to 64000. This count
    // and lit_outside together pin the box exactly: nothing missing inside, nothing drawn outside.
    int wrong = 0;
    for (int y = c.top; y <= c.bottom; ++y)
      for (int x = c.left; x <= c.right; ++x) wrong += pixel(f, x, y) != c.colour ? 1 : 0;
    EXPECT_EQ(wrong, 0) << c.name;
    EXPECT_EQ(lit_outside(f, c.left, c.top, c.right, c.bottom), 0) << c.name;
  }
}

TEST(GraphicsScreen, PutImageWithEachActionOnAKnownBackground) {
  // Background rows of colours 0, 1, 2 and 3 under an image whose every row
  // holds the colours 0, 1, 2, 3: each result row shows how one colour
  // beneath meets each colour of the image.
  const auto img = image(8, 4, {0x1B, 0x1B, 0x1B, 0x1B});
  // The byte 0x1B is the bit pairs 00 01 10 11, colours 0, 1, 2, 3. Over the background row of
  // colour 1, XOR gives 1, 0, 3, 2, the second line "1032"; over colour 2, AND gives 0, 0, 2, 2.
  // The two copies ignore what lies beneath, so their four lines are alike.
  const struct {
    int action;
    const char* expected;
  } cases[] = {
      {image_action::combine_xor, "0123\n1032\n2301\n3210\n"},
      {image_action::combine_or, "0123\n1133\n2323\n3333\n"},
      {image_action::copy, "0123\n0123\n0123\n0123\n"},
      {image_action::inverted_copy, "3210\n3210\n3210\n3210\n"},
      {image_action::combine_and, "0000\n0101\n0022\n0123\n"},
  };
  for (const auto& c : cases) {
    auto run = make_run();
    Runtime& rt = run.rt();
    rt.set_screen_mode(1);
    for (int colour = 0; colour <= 3; ++colour) rt.draw_line(100, 50 + colour, 103, 50 + colour, colour);
    rt.put_image(100, 50, img, c.action);
    EXPECT_EQ(picture(rt.frame(), 100, 50, 4, 4), c.expected) << "action " << c.action;
    EXPECT_EQ(lit_outside(rt.frame(), 100, 50, 103, 53), 0) << "action " << c.action;
  }
}

TEST(GraphicsScreen, PutImageUnpacksBytesLowOrderFirstAndSkipsTheRowPadding) {
  auto run = make_run();
  Runtime& rt = run.rt();
  rt.set_screen_mode(1);
  // One word per 8 pixels: its low byte is the left four.
  rt.put_image(0, 0, std::vector<std::int16_t>{16, 1, 0x03C0}, image_action::copy);
  // The low byte 0xC0 gives 3000 and the high byte 0x03 gives 0003; taken in the other order the
  // row would read 00033000.
  EXPECT_EQ(picture(rt.frame(), 0, 0, 8, 1), "30000003\n");
  // Rows of 5 pixels (10 bits) take two bytes each; the last 6 bits are padding.
  rt.put_image(20, 10, image(10, 2, {0xE4, 0x7F, 0x1B, 0xFF}), image_action::copy);
  // The first row is 0xE4, colours 3210, then the top two bits of 0x7F, colour 1. The padding bits
  // are all ones, so if they were drawn the sixth column would show 3 and not 0.
  EXPECT_EQ(picture(rt.frame(), 20, 10, 6, 2), "321010\n012330\n");
  // A picture of the library's form, 88 x 52 at the last position of a page.
  std::vector<std::uint8_t> bytes(22 * 52, 0);
  // Only the first and the last pixel of the image are set, which pins both ends of the unpacking:
  // they land at (224, 145) and at (224 + 87, 145 + 51) = (311, 196).
  bytes.front() = 0xC0;
  bytes.back() = 0x03;
  rt.put_image(224, 145, image(176, 52, bytes), 2);
  EXPECT_EQ(pixel(rt.frame(), 224, 145), 3);
  EXPECT_EQ(pixel(rt.frame(), 311, 196), 3);
  // The box covers both small images drawn earlier, so the two pixels left to count are the two
  // ends of the large one.
  EXPECT_EQ(lit_outside(rt.frame(), 0, 0, 25, 11), 2);
}

TEST(GraphicsScreen, PutImageRowsThatStartInAWordsHighByte) {
  // Rows of 9 pixels take three bytes: the second row starts in the high
  // byte of a word and ends in a part byte, copied or combined alike.
  const auto img = image(18, 2, {0x1B, 0xE4, 0xC0, 0xE4, 0x1B, 0x40});
  // The first row's bytes 0x1B, 0xE4, 0xC0 unpack to 0123, 3210 and 3. XOR with the background
  // colour 2 turns them into 2301, 1032 and 1.
  const struct {
    int action;
    const char* expected;
  } cases[] = {
      {image_action::copy, "0123321032\n3210012312\n"},
      {image_action::combine_xor, "2301103212\n1032230132\n"},
  };
  for (const auto& c : cases) {
    auto run = make_run();
    Runtime& rt = run.rt();
    rt.set_screen_mode(1);
    // The background is one pixel wider than the image, so the tenth column must still show 2; a
    // part byte written out in full would change it.
    rt.draw_line(40, 20, 49, 21, 2);
    rt.put_image(40, 20, img, c.action);
    EXPECT_EQ(picture(rt.frame(), 40, 20, 10, 2), c.expected) << "action " << c.action;
    EXPECT_EQ(lit_outside(rt.frame(), 40, 20, 49, 21), 0) << "action " << c.action;
  }
}

TEST(GraphicsScreen, RefusedCallsFailClearlyAndDrawNothing) {
  // Every pixel of the image is colour 3, so even a partly drawn refusal would show on the clear
  // screen. The length is 2 header words plus 22 * 52 / 2 = 572 words of pixels, the 574 named in
  // the message.
  const std::vector<std::int16_t> picture_88x52 = image(176, 52, std::vector<std::uint8_t>(22 * 52, 0xFF));
  std::vector<std::int16_t> short_by_one = picture_88x52;
  short_by_one.pop_back();
  const std::vector<std::int16_t> header_only{176};
  const struct {
    const char* name;
    // The calls hold the buffers above by reference, so those must outlive the table.
    std::function<void(Runtime&)> call;
    const char* message;
  } cases[] = {
      {"image past the right edge", [&](Runtime& rt) { rt.put_image(233, 0, picture_88x52, 2); },
       "illegal function call: put_image at (233, 0): an image of 88 x 52 pixels does not fit the screen"},
      {"image past the bottom", [&](Runtime& rt) { rt.put_image(0, 149, picture_88x52, 2); },
       "illegal function call: put_image at (0, 149): an image of 88 x 52 pixels does not fit the screen"},
      {"image left of the screen", [&](Runtime& rt) { rt.put_image(-1, 0, picture_88x52, 2); },
       "illegal function call: put_image at (-1, 0): an image of 88 x 52 pixels does not fit the screen"},
      {"buffer shorter than its header says", [&](Runtime& rt) { rt.put_image(0, 0, short_by_one, 2); },
       "illegal function call: put_image at (0, 0): an image of 88 x 52 pixels needs 574 words, the buffer holds "
       "573"},
      {"no header", [&](Runtime& rt) { rt.put_image(0, 0, header_only, 2); },
       "illegal function call: put_image at (0, 0): the buffer is too short for an image header"},
      {"odd width in bits", [&](Runtime& rt) { rt.put_image(0, 0, image(7, 1, {0xFF}), 2); },
       "illegal function call: put_image at (0, 0): an image 7 bits wide and 1 rows high is not one of 2-bit pixels"},
      {"negative height",
       [&](Runtime& rt) {
         rt.put_image(0, 0, std::vector<std::int16_t>{8, -1, 0}, 2);
       },
       "illegal function call: put_image at (0, 0): an image 8 bits wide and -1 rows high is not one of 2-bit "
       "pixels"},
      {"unknown action", [&](Runtime& rt) { rt.put_image(0, 0, picture_88x52, 5); },
       "illegal function call: put_image action 5"},
      {"negative action", [&](Runtime& rt) { rt.put_image(0, 0, picture_88x52, -1); },
       "illegal function call: put_image action -1"},
      {"box colour 4", [](Runtime& rt) { rt.draw_line(0, 0, 10, 10, 4); }, "illegal function call: draw_line colour 4"},
      {"box colour -1", [](Runtime& rt) { rt.draw_line(0, 0, 10, 10, -1); },
       "illegal function call: draw_line colour -1"},
      {"mode 2", [](Runtime& rt) { rt.set_screen_mode(2); }, "illegal function call: set_screen_mode 2"},
      {"page 1", [](Runtime& rt) { rt.set_screen_mode(1, 0, 1); },
       "illegal function call: set_screen_mode 1, page 1 (the screen has page 0 only)"},
      {"80 columns in mode 1", [](Runtime& rt) { rt.set_width(80); }, "illegal function call: set_width 80 in mode 1"},
  };
  for (const auto& c : cases) {
    auto run = make_run();
    Runtime& rt = run.rt();
    rt.set_screen_mode(1);
    // Taken after the mode switch, so that only the refused call could change it. A refusal must
    // leave the generation as it was as well as the pixels.
    const auto generation = rt.frame().generation;
    EXPECT_EQ(failure_of([&] { c.call(rt); }), c.message) << c.name;
    EXPECT_EQ(rt.frame().mode, 1) << c.name;
    EXPECT_TRUE(all_background(rt.frame())) << c.name;
    EXPECT_EQ(rt.frame().generation, generation) << c.name;
  }
  // The image that just fits is drawn.
  auto run = make_run();
  run.rt().set_screen_mode(1);
  // The last position that fits: 232 + 87 = 319 and 148 + 51 = 199. One step further, at 233 or
  // 149, is among the refusals above.
  run.rt().put_image(232, 148, picture_88x52, 2);
  EXPECT_EQ(pixel(run.rt().frame(), 319, 199), 3);
}

TEST(GraphicsScreen, DrawingNeedsMode1) {
  auto run = make_run();
  Runtime& rt = run.rt();
  // A new run starts on the text screen, so no mode is set here.
  EXPECT_EQ(failure_of([&] { rt.draw_line(0, 0, 1, 1, 1); }),
            "illegal function call: draw_line in mode 0 (the text screen)");
  EXPECT_EQ(failure_of([&] {
              // A well-formed image of a single pixel with a word of data, so the mode is the only
              // thing left to refuse.
              rt.put_image(0, 0, std::vector<std::int16_t>{2, 1, 0}, 2);
            }),
            "illegal function call: put_image in mode 0 (the text screen)");
  // The refused calls must not have created a pixel buffer on the text screen either.
  EXPECT_TRUE(rt.frame().pixels.empty());
}

TEST(GraphicsScreen, ScreenCharKnowsACharacterOnlyWhileItsPixelsShowIt) {
  // An expected 0 means that the cell shows pixels but no known character, while a cell with no
  // lit pixels reads as a space. What counts is whether the pixels changed, not whether something
  // was drawn over the cell.
  const struct {
    const char* name;
    std::function<void(Runtime&)> draw;
    int col;
    int expected;
  } cases[] = {
      {"a box over part of a glyph", [](Runtime& rt) { rt.draw_line(0, 0, 3, 3, 3); }, 1, 0},
      {"a box of colour 0 over a glyph leaves a blank", [](Runtime& rt) { rt.draw_line(8, 0, 15, 7, 0); }, 2, ' '},
      {"a box over the glyph's empty last row keeps it", [](Runtime& rt) { rt.draw_line(0, 7, 23, 7, 0); }, 3, 'C'},
      {"an image of colour 0 combined by OR keeps it",
       [](Runtime& rt) {
         // The image is 8 x 8 pixels at x 16, exactly the cell of the C. OR with colour 0 changes
         // no pixel, so the character stays known, whereas copying the same image over the B
         // blanks it.
         rt.put_image(16, 0, image(16, 8, std::vector<std::uint8_t>(16, 0)), image_action::combine_or);
       },
       3, 'C'},
      {"an image over a blank cell", [](Runtime& rt) { rt.put_image(32, 0, image(2, 1, {0x40}), 2); }, 5, 0},
      {"a copied image of colour 0 over a glyph leaves a blank",
       [](Runtime& rt) { rt.put_image(8, 0, image(16, 8, std::vector<std::uint8_t>(16, 0)), image_action::copy); },
       2, ' '},
      {"text written again over a drawing",
       [](Runtime& rt) {
         // Paints all of row 1 in colour 1, which spoils every character there; printing the Q
         // must then replace the whole cell for the character to be known again.
         rt.draw_line(0, 0, 319, 7, 1);
         rt.locate(1, 2);
         rt.print_text("Q");
       },
       2, 'Q'},
  };
  for (const auto& c : cases) {
    auto run = make_run();
    Runtime& rt = run.rt();
    rt.set_screen_mode(1);
    // A, B and C take columns 1 to 3, which are x 0 to 7, 8 to 15 and 16 to 23; column 5, from x
    // 32, stays blank for the case that draws into an empty cell.
    rt.print_text("ABC");
    c.draw(rt);
    EXPECT_EQ(rt.screen_char(1, c.col), c.expected) << c.name;
  }
}

}  // namespace
}  // namespace orrery
