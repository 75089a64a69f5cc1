// What the terminal back end sends for the graphics screen, checked without
// a terminal: the answers to its queries, where the picture stands, sixel
// output decoded by libsixel's sixel2png and compared pixel by pixel with the
// frame, kitty output decoded likewise, and the symbols read back cell by
// cell through a small screen model.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backends/null/null_backend.h"
#include "platform/backends/terminal/graphics_answers.h"
#include "platform/backends/terminal/graphics_colours.h"
#include "platform/backends/terminal/pixel_picture.h"
#include "platform/backends/terminal/symbol_picture.h"
#include "platform/runtime.h"
#include "tests/support/kitty_image.h"
#include "tests/support/sixel_canvas.h"
#include "tests/support/temp_folder.h"

namespace orrery {
namespace {

namespace fs = std::filesystem;

// ---- Frames ---------------------------------------------------------------

std::unique_ptr<Runtime> graphics_runtime() {
  auto rt = std::make_unique<Runtime>(make_null_backend(), Settings{});
  rt->set_screen_mode(1);
  return rt;
}

// A frame with every colour next to every other, single pixels included:
// any resampling or blending would show.
Frame busy_frame() {
  auto rt = graphics_runtime();
  Frame frame = rt->frame();
  for (int y = 0; y < graphics_height_px; ++y)
    for (int x = 0; x < graphics_width_px; ++x)
      frame.pixels[static_cast<std::size_t>(y * graphics_width_px + x)] =
          static_cast<std::uint8_t>((x * 7 + y * 3 + (x * y) % 5) % 4);
  return frame;
}

// A page like the viewer's: a header, a label and a striped picture.
void draw_page(Runtime& rt, const Text& label) {
  rt.locate(1, 5);
  rt.print_text("SAMPLE  27 images");
  rt.locate(2, 5);
  rt.print_text(label);
  std::vector<std::int16_t> image{176, 52};
  for (int i = 0; i < 22 * 52 / 2; ++i) image.push_back(static_cast<std::int16_t>(i % 3 == 0 ? 0x1BE4 : 0x0F30));
  rt.put_image(32, 17, image, image_action::copy);
}

// ---- Reading back what was sent -------------------------------------------

struct Rgba {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;  // 4 a pixel
  const std::uint8_t* at(int x, int y) const { return &bytes[static_cast<std::size_t>((y * width + x) * 4)]; }
};

bool tool_present(const char* name) {
  return std::system((std::string("command -v ") + name + " >/dev/null 2>&1").c_str()) == 0;
}

class Scratch {
 public:
  fs::path operator/(const std::string& name) const { return folder_.path() / name; }

 private:
  orrery::testing::TempFolder folder_;
};

// Decodes sixel output with libsixel's decoder, then has ImageMagick give the
// pixels as raw RGBA.
Rgba decode_sixel(const std::string& sixel) {
  Scratch scratch;
  std::ofstream(scratch / "in.six", std::ios::binary) << sixel;
  const std::string png = (scratch / "out.png").string();
  const std::string raw = (scratch / "out.rgba").string();
  const std::string size = (scratch / "size").string();
  const std::string command = "sixel2png -i " + (scratch / "in.six").string() + " -o " + png + " && convert " + png +
                              " -depth 8 rgba:" + raw + " && identify -format '%w %h' " + png + " > " + size;
  if (std::system(command.c_str()) != 0) return {};
  Rgba image;
  std::ifstream(size) >> image.width >> image.height;
  std::ifstream in(raw, std::ios::binary);
  image.bytes.assign(std::istreambuf_iterator<char>(in), {});
  return image;
}

// The pixels of a kitty image as RGBA.
Rgba kitty_rgba(const testing::KittyTransmission& image) {
  Rgba rgba{image.width, image.height, {}};
  for (std::size_t at = 0; at + 2 < image.rgb.size(); at += 3)
    rgba.bytes.insert(rgba.bytes.end(), {image.rgb[at], image.rgb[at + 1], image.rgb[at + 2], 0xFF});
  return rgba;
}

// The colour number whose colour a decoded pixel is, or -1. Sixel gives its
// colours in percent, so 0x55 comes back as 0x54.
int colour_of(const std::uint8_t* pixel) {
  for (int colour = 0; colour < 4; ++colour) {
    const Rgb& rgb = graphics_rgb(colour);
    if (std::abs(pixel[0] - rgb.red) <= 2 && std::abs(pixel[1] - rgb.green) <= 2 && std::abs(pixel[2] - rgb.blue) <= 2)
      return colour;
  }
  return -1;
}

// Counts the frame pixels whose scale x scale pixels in the picture, from
// (left, top) on, are not all of the frame's colour; the first is described.
int wrong_pixels(const Rgba& picture, const Frame& frame, int scale, std::string* first, int left = 0, int top = 0,
                 int width = graphics_width_px, int height = graphics_height_px) {
  int wrong = 0;
  for (int y = top; y < top + height; ++y) {
    for (int x = left; x < left + width; ++x) {
      const int expected = frame.pixels[static_cast<std::size_t>(y * graphics_width_px + x)];
      for (int dy = 0; dy < scale; ++dy) {
        for (int dx = 0; dx < scale; ++dx) {
          const int got = colour_of(picture.at(x * scale + dx, y * scale + dy));
          if (got == expected) continue;
          if (wrong++ == 0 && first != nullptr) {
            const std::uint8_t* p = picture.at(x * scale + dx, y * scale + dy);
            *first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(got) + " (" +
                     std::to_string(p[0]) + ", " + std::to_string(p[1]) + ", " + std::to_string(p[2]) + ", " +
                     std::to_string(p[3]) + "), not " + std::to_string(expected);
          }
        }
      }
    }
  }
  return wrong;
}

// As wrong_pixels, for a canvas of colour numbers.
int wrong_canvas_pixels(const testing::SixelCanvas& canvas, const Frame& frame, int scale, std::string* first) {
  int wrong = 0;
  for (int y = 0; y < graphics_height_px * scale; ++y)
    for (int x = 0; x < graphics_width_px * scale; ++x) {
      const int expected = frame.pixels[static_cast<std::size_t>((y / scale) * graphics_width_px + x / scale)];
      if (canvas.at(x, y) == expected || wrong++ != 0) continue;
      *first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + std::to_string(canvas.at(x, y)) +
               ", not " + std::to_string(expected);
    }
  return wrong;
}

struct CursorMove {
  int row = 0;  // 1-based, as sent
  int column = 0;
};

// The first cursor move of the output, and the rest after it.
CursorMove first_cursor_move(const std::string& bytes, std::string* rest) {
  CursorMove move;
  int length = 0;
  std::sscanf(bytes.c_str(), "\x1b[%d;%dH%n", &move.row, &move.column, &length);
  if (rest != nullptr) *rest = bytes.substr(static_cast<std::size_t>(length));
  return move;
}

// ---- Answers and placement -------------------------------------------------

TEST(GraphicsAnswers, AnswersAreTakenFromAmongTypedKeys) {
  const struct {
    const char* name;
    std::string read;
    bool finished, sixel, kitty;
    int cell_w, cell_h;
    std::string keys;
    std::string pending;
  } cases[] = {
      {"xterm as a VT340", "\x1b[6;20;10t\x1b[?63;1;2;4;6;9;15;22c", true, true, false, 10, 20, "", ""},
      {"kitty", "\x1b_Gi=31;OK\x1b\\\x1b[6;16;8t\x1b[?62;c", true, false, true, 8, 16, "", ""},
      {"kitty refusing the query", "\x1b_Gi=31;ENODATA:no\x1b\\\x1b[?62;c", true, false, false, 0, 0, "", ""},
      {"tmux", "\x1b[?1;2c", true, false, false, 0, 0, "", ""},
      {"keys typed before and between", "ab\x1b[6;20;10tc\x1b[A\x1b[?64;4c", true, true, false, 10, 20, "abc\x1b[A",
       ""},
      {"cut off in the middle", "\x1b[6;20;10t\x1b[?62;", false, false, false, 10, 20, "", "\x1b[?62;"},
      {"a lone escape waits for what follows", "x\x1b", false, false, false, 0, 0, "x", "\x1b"},
  };
  for (const auto& c : cases) {
    std::string pending = c.read;
    TerminalAnswers answers;
    std::string keys;
    take_answers(pending, answers, keys);
    EXPECT_EQ(answers.finished, c.finished) << c.name;
    EXPECT_EQ(answers.sixel, c.sixel) << c.name;
    EXPECT_EQ(answers.kitty, c.kitty) << c.name;
    EXPECT_EQ(answers.cell_width_px, c.cell_w) << c.name;
    EXPECT_EQ(answers.cell_height_px, c.cell_h) << c.name;
    EXPECT_EQ(keys, c.keys) << c.name;
    EXPECT_EQ(pending, c.pending) << c.name;
  }
}

// What a terminal answers is outside input: a number no terminal could mean
// is taken as no answer, and the common cell size stands in for it.
TEST(GraphicsAnswers, NonsenseCellSizesAreNoAnswer) {
  const struct {
    const char* name;
    std::string read;
    int cell_w, cell_h;
  } cases[] = {
      {"the largest int", "\x1b[6;2147483647;2147483647t\x1b[?62;4c", 0, 0},
      {"beyond an int", "\x1b[6;99999999999;99999999999t\x1b[?62;4c", 0, 0},
      {"zero", "\x1b[6;0;0t\x1b[?62;4c", 0, 0},
      {"negative", "\x1b[6;-20;-10t\x1b[?62;4c", 0, 0},
      {"one pixel", "\x1b[6;1;1t\x1b[?62;4c", 0, 0},
      {"too tall", "\x1b[6;400;200t\x1b[?62;4c", 0, 0},
      {"an 8K screen's", "\x1b[6;173;96t\x1b[?62;4c", 96, 173},
  };
  for (const auto& c : cases) {
    std::string pending = c.read;
    TerminalAnswers answers;
    std::string keys;
    take_answers(pending, answers, keys);
    EXPECT_TRUE(answers.finished) << c.name;
    EXPECT_EQ(answers.cell_width_px, c.cell_w) << c.name;
    EXPECT_EQ(answers.cell_height_px, c.cell_h) << c.name;
    EXPECT_EQ(keys, "") << c.name;
  }
  TerminalAnswers told;
  told.cell_width_px = 8;
  told.cell_height_px = 16;
  const struct {
    const char* name;
    int window_w, window_h;
    TerminalAnswers answers;
    int cell_w, cell_h;
  } windows[] = {
      {"the window's pixels first", 800, 500, told, 10, 20},
      {"no pixels: the answer", 0, 0, told, 8, 16},
      {"an enormous window: the answer", 16000, 10000, told, 8, 16},
      {"nothing believable: 10 x 20", 16000, 10000, TerminalAnswers{}, 10, 20},
  };
  for (const auto& w : windows) {
    const TerminalGeometry g = terminal_geometry(80, 25, w.window_w, w.window_h, w.answers);
    EXPECT_EQ(g, (TerminalGeometry{80, 25, w.cell_w, w.cell_h})) << w.name;
  }
}

TEST(GraphicsAnswers, TheSettingForcesAWayAndAutoPrefersSixel) {
  TerminalAnswers both;
  both.sixel = both.kitty = true;
  TerminalAnswers kitty_only;
  kitty_only.kitty = true;
  EXPECT_EQ(choose_graphics_way(Graphics::automatic, both), GraphicsWay::sixel);
  EXPECT_EQ(choose_graphics_way(Graphics::automatic, kitty_only), GraphicsWay::kitty);
  EXPECT_EQ(choose_graphics_way(Graphics::automatic, TerminalAnswers{}), GraphicsWay::symbols);
  EXPECT_EQ(choose_graphics_way(Graphics::symbols, both), GraphicsWay::symbols);
  EXPECT_EQ(choose_graphics_way(Graphics::kitty, TerminalAnswers{}), GraphicsWay::kitty);
  EXPECT_EQ(choose_graphics_way(Graphics::sixel, kitty_only), GraphicsWay::sixel);
  EXPECT_EQ(graphics_queries(false), "\x1b[16t\x1b[c");
  EXPECT_TRUE(graphics_queries(true).ends_with("\x1b[16t\x1b[c"));
}

TEST(PicturePlacement, LargestWholeScaleThatLeavesTheLastRowFreeCentred) {
  const struct {
    TerminalGeometry geometry;
    PicturePlacement expected;
  } cases[] = {
      {{80, 25, 10, 20}, {2, 8, 2}},    // 640 x 400 in 800 x 480
      {{80, 30, 6, 13}, {1, 13, 6}},    // xterm's default font: 320 x 200 in 480 x 377
      {{160, 50, 10, 20}, {4, 16, 4}},  // 5 would need 51 rows
      {{80, 25, 8, 16}, {1, 20, 5}},    // 2 would need 26 rows
      {{40, 10, 4, 8}, {1, 0, 0}},      // too small for any: 1, at the top left
      // The scale is bounded, whatever the window (16000 x 10000 pixels):
      // at most 3200 x 2000 pixels, in the window's middle.
      {{80, 25, 200, 400}, {10, 32, 9}},
      {{2000, 1000, 10, 20}, {10, 840, 449}},
      // Sizes no terminal has are taken at bounds: no overflow.
      {{80, 25, 2147483647, 2147483647}, {10, 38, 11}},
      {{2147483647, 2147483647, 2147483647, 2147483647}, {10, 4998, 4998}},
      {{-5, -5, -5, -5}, {1, 0, 0}},
  };
  for (const auto& c : cases) {
    const PicturePlacement got = place_picture(c.geometry);
    const auto& g = c.geometry;
    EXPECT_EQ(got, c.expected) << g.columns << " x " << g.rows << " of " << g.cell_width_px << " x " << g.cell_height_px
                               << ": scale " << got.scale << " at " << got.top_row << ", " << got.left_column;
  }
}

TEST(PicturePlacement, APictureFitsAtScaleOneWithTheLastRowFree) {
  const struct {
    TerminalGeometry geometry;
    bool fits;
  } cases[] = {
      {{80, 24, 10, 20}, true},  // xterm's default window, in a larger font
      {{80, 24, 6, 13}, true},   // and in its default font
      {{54, 18, 6, 13}, true},   // 324 pixels across; 17 rows of 13 for 200 and a band, and one free
      {{54, 17, 6, 13}, false},  // a row too few
      {{53, 30, 6, 13}, false},  // two pixels too narrow
  };
  for (const auto& c : cases) {
    const auto& g = c.geometry;
    EXPECT_EQ(picture_fits(g), c.fits) << g.columns << " x " << g.rows << " of " << g.cell_width_px << " x "
                                       << g.cell_height_px;
  }
}

// ---- Sixel and kitty --------------------------------------------------------

TEST(SixelPicture, AFullFrameDecodesToTheFramesPixelsScaledByAWholeNumber) {
  if (!tool_present("sixel2png") || !tool_present("convert")) GTEST_SKIP() << "needs sixel2png and ImageMagick";
  const Frame frame = busy_frame();
  for (const TerminalGeometry geometry : {TerminalGeometry{80, 25, 10, 20}, TerminalGeometry{80, 30, 6, 13}}) {
    PixelPicture picture(PictureProtocol::sixel, geometry);
    std::string sixel;
    const CursorMove at = first_cursor_move(picture.update(frame), &sixel);
    const PicturePlacement& placement = picture.placement();
    EXPECT_EQ(at.row, placement.top_row + 1);
    EXPECT_EQ(at.column, placement.left_column + 1);
    const Rgba decoded = decode_sixel(sixel);  // every pixel set: none of a colour of the decoder's own
    const int scale = placement.scale;
    ASSERT_EQ(decoded.width, 320 * scale);
    ASSERT_GE(decoded.height, 200 * scale);
    std::string first;
    EXPECT_EQ(wrong_pixels(decoded, frame, scale, &first), 0) << "scale " << scale << ": " << first;
    // The same drawn as a terminal draws it, on its screen cleared to black.
    testing::SixelCanvas canvas(320 * scale, 200 * scale);
    ASSERT_EQ(testing::draw_sixel(canvas, sixel), "");
    EXPECT_EQ(wrong_canvas_pixels(canvas, frame, scale, &first), 0) << "scale " << scale << ": " << first;
    EXPECT_EQ(picture.update(frame), "") << "nothing changed";
  }
}

// Terminals differ in what an image's unset pixels show (the cell's
// colour, their own background) and in whether an earlier image stays under
// a later one: a change sends the whole picture with every pixel set, black
// included, which brings any screen beneath it to the new frame.
TEST(SixelPicture, AChangeSendsTheWholePictureWithEveryPixelSet) {
  if (!tool_present("sixel2png") || !tool_present("convert")) GTEST_SKIP() << "needs sixel2png and ImageMagick";
  const TerminalGeometry geometry{80, 25, 10, 20};
  auto rt = graphics_runtime();
  draw_page(*rt, "FIRST LABEL");
  PixelPicture picture(PictureProtocol::sixel, geometry);
  const Frame first_frame = rt->frame();
  const std::string first = picture.update(first_frame);
  draw_page(*rt, "OTHER LABEL");
  const std::string second = picture.update(rt->frame());
  const struct {
    const std::string& bytes;
    const Frame& frame;
  } updates[] = {{first, first_frame}, {second, rt->frame()}};
  for (const auto& update : updates) {
    std::string sixel;
    const CursorMove at = first_cursor_move(update.bytes, &sixel);
    EXPECT_EQ(at.row, picture.placement().top_row + 1);
    EXPECT_EQ(at.column, picture.placement().left_column + 1);
    // libsixel's decoder gives unset pixels a colour of their own: none.
    const Rgba decoded = decode_sixel(sixel);
    ASSERT_EQ(decoded.width, 640);
    std::string wrong;
    EXPECT_EQ(wrong_pixels(decoded, update.frame, 2, &wrong), 0) << wrong;
    // Over a screen of white, and over one of a colour of none of the four.
    for (const int beneath : {3, -1}) {
      testing::SixelCanvas screen(640, 400, beneath);
      ASSERT_EQ(testing::draw_sixel(screen, sixel), "");
      EXPECT_EQ(wrong_canvas_pixels(screen, update.frame, 2, &wrong), 0) << "over " << beneath << ": " << wrong;
    }
  }
  EXPECT_EQ(picture.update(rt->frame()), "") << "nothing changed";
}

// The frame goes as it is, 320 x 200, as a PNG file, and the terminal scales
// it over the cells the picture takes: a few kilobytes in any window, where
// the picture scaled here took 36 MB in a 4K one.
TEST(KittyPicture, TheFrameGoesAsAPngFileAtItsOwnSizeForTheTerminalToScale) {
  const Frame frame = busy_frame();
  const struct {
    TerminalGeometry geometry;
    int columns, rows;
  } windows[] = {
      {{80, 25, 10, 20}, 64, 20},   // scale 2: 640 x 400
      {{80, 25, 48, 86}, 67, 23},   // a 3840 x 2160 window: scale 10 at most, 3200 x 2000
  };
  for (const auto& w : windows) {
    PixelPicture picture(PictureProtocol::kitty, w.geometry);
    const std::string first_frame = picture.update(frame);
    const auto images = testing::read_kitty(first_frame);
    ASSERT_EQ(images.size(), 1u);
    const testing::KittyTransmission& image = images[0];
    EXPECT_EQ(image.fault, "");
    EXPECT_EQ(image.keys.at("a"), "T");
    EXPECT_EQ(image.keys.at("f"), "100") << "a PNG file";
    EXPECT_EQ(image.number("c"), w.columns);
    EXPECT_EQ(image.number("r"), w.rows);
    EXPECT_EQ(image.keys.at("q"), "2") << "no reply to read back as keys";
    const Rgba decoded = kitty_rgba(image);
    ASSERT_EQ(decoded.width, 320);
    ASSERT_EQ(decoded.height, 200);
    ASSERT_EQ(decoded.bytes.size(), 320u * 200u * 4u);
    std::string first;
    EXPECT_EQ(wrong_pixels(decoded, frame, 1, &first), 0) << first;
    // Every pixel differs from its neighbours, and still it takes less
    // than its colour numbers at a byte each.
    EXPECT_LT(first_frame.size(), 320u * 200u);
    EXPECT_EQ(first_frame.find("\x1b_Ga=d"), std::string::npos);
  }
}

// A change sends the new picture under the same image and placement ids,
// which replaces the one shown in place: no delete, no flash.
TEST(KittyPicture, AChangeReplacesThePictureInPlace) {
  auto rt = graphics_runtime();
  draw_page(*rt, "FIRST LABEL");
  PixelPicture picture(PictureProtocol::kitty, TerminalGeometry{80, 25, 10, 20});
  const auto first = testing::read_kitty(picture.update(rt->frame()));
  draw_page(*rt, "OTHER LABEL");
  const std::string sent = picture.update(rt->frame());
  const auto second = testing::read_kitty(sent);
  ASSERT_EQ(first.size(), 1u);
  ASSERT_EQ(second.size(), 1u);
  EXPECT_EQ(sent.find("\x1b_Ga=d"), std::string::npos) << "nothing deleted";
  EXPECT_GT(second[0].number("i"), 0);
  EXPECT_EQ(second[0].number("i"), first[0].number("i"));
  EXPECT_EQ(second[0].number("p"), first[0].number("p"));
  std::string wrong;
  EXPECT_EQ(wrong_pixels(kitty_rgba(second[0]), rt->frame(), 1, &wrong), 0) << wrong;
  EXPECT_EQ(picture.update(rt->frame()), "") << "nothing changed";
  EXPECT_EQ(picture.remove(), "\x1b_Ga=d,d=A\x1b\\");
  EXPECT_EQ(picture.remove(), "") << "nothing left to remove";
}

// ---- Symbols ---------------------------------------------------------------

// What a terminal of 80 x 25 shows after the bytes: cursor moves, colours
// (ignored) and UTF-8 characters.
class CellModel {
 public:
  CellModel() : rows_(25, std::u32string(80, U' ')) {}
  void feed(const std::string& bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
      const auto c = static_cast<unsigned char>(bytes[i]);
      if (c == 0x1b) {
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        if (bytes[end] == 'H') std::sscanf(bytes.c_str() + i, "\x1b[%d;%dH", &row_, &column_);
        i = end + 1;
        continue;
      }
      char32_t glyph = c;
      int length = 1;
      if (c >= 0xF0)
        glyph = c & 0x07, length = 4;
      else if (c >= 0xE0)
        glyph = c & 0x0F, length = 3;
      else if (c >= 0xC0)
        glyph = c & 0x1F, length = 2;
      for (int k = 1; k < length; ++k)
        glyph = (glyph << 6) | (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3F);
      i += static_cast<std::size_t>(length);
      rows_.at(static_cast<std::size_t>(row_ - 1)).at(static_cast<std::size_t>(column_ - 1)) = glyph;
      ++column_;
    }
  }
  // A row as UTF-8, trailing blanks removed.
  std::string row(int r) const {
    std::string out;
    for (const char32_t g : rows_.at(static_cast<std::size_t>(r - 1))) {
      if (g < 0x80)
        out += static_cast<char>(g);
      else
        out += "#";  // a block symbol
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
  }

 private:
  std::vector<std::u32string> rows_;
  int row_ = 1;
  int column_ = 1;
};

TEST(SymbolPicture, TextStaysTextAndPicturesBecomeBlocksAndOnlyChangesAreSent) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  auto rt = graphics_runtime();
  draw_page(*rt, "FIRST LABEL");
  rt->locate(12, 5);
  rt->print_text("SLEEPY CAT ");
  rt->locate(12, 17);
  rt->print_text("HORSE");
  SymbolPicture picture(SymbolOptions{true, false, ColourWay::palette256}, TerminalGeometry{80, 25, 10, 20});
  CellModel screen;
  const std::string full = picture.update(rt->frame());
  screen.feed(full);
  // Text cell (r, c) stands at terminal columns 2c - 1 and 2c; a run of
  // words is written from its first cell on, and two blanks end a run.
  EXPECT_EQ(screen.row(1), "        SAMPLE          27 images");
  EXPECT_EQ(screen.row(2), "        FIRST LABEL");
  for (int r = 3; r <= 8; ++r) {
    const std::string row = screen.row(r);
    EXPECT_EQ(row.substr(0, 8), "        ") << "row " << r;
    EXPECT_NE(row.find('#'), std::string::npos) << "the picture on row " << r << ": " << row;
    EXPECT_LE(row.size(), 8u + 44u) << "row " << r;
  }
  EXPECT_EQ(screen.row(10), "");
  EXPECT_EQ(screen.row(12), "        SLEEPY CAT" + std::string(14, ' ') + "HORSE") << "labels side by side";
  EXPECT_EQ(picture.update(rt->frame()), "");

  draw_page(*rt, "OTHER LABEL");
  const std::string label = picture.update(rt->frame());
  screen.feed(label);
  EXPECT_EQ(screen.row(2), "        OTHER LABEL");
  EXPECT_EQ(screen.row(1), "        SAMPLE          27 images");
  EXPECT_LT(label.size() * 10, full.size()) << label.size() << " bytes for the label, " << full.size() << " in all";
  EXPECT_EQ(label.find("\x1b[1;"), std::string::npos) << "row 1 did not change";
}

// The viewer's page: two words written down columns 1 and 3, one letter a
// row, beside the header, the prompt and the labels. Each letter keeps its
// column on every row, and the words beside them keep theirs.
TEST(SymbolPicture, LettersWrittenDownAColumnKeepTheirColumnAndMoveNothingBesideThem) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  auto rt = graphics_runtime();
  const struct {
    const char* text;
    int col;
  } banners[] = {{"Orrery's", 1}, {"Picturama", 3}};
  for (const auto& banner : banners) {
    for (int i = 0; banner.text[i] != '\0'; ++i) {
      rt->locate(i + 1, banner.col);
      rt->print_text(Text(1, banner.text[i]));
    }
  }
  const struct {
    int row;
    int col;
    const char* text;
  } words[] = {{1, 5, "SAMPLE  27 images"}, {1, 25, "Press a key."}, {2, 5, "ELEPHANT"},
               {2, 17, "GIRAFFE"},          {2, 29, "KANGAROO"},      {10, 5, "ROOSTER"}};
  for (const auto& word : words) {
    rt->locate(word.row, word.col);
    rt->print_text(word.text);
  }
  SymbolPicture picture(SymbolOptions{true, false, ColourWay::palette16}, TerminalGeometry{80, 25, 10, 20});
  CellModel screen;
  screen.feed(picture.update(rt->frame()));
  // Text cell (r, c) stands at terminal column 2c - 1.
  const struct {
    int row;
    std::string expected;
  } rows[] = {
      {1, "O   P   SAMPLE          27 images               Press a key."},
      {2, "r   i   ELEPHANT                GIRAFFE                 KANGAROO"},
      {8, "s   m"},
      {9, "    a"},
      {10, "        ROOSTER"},
  };
  for (const auto& r : rows) {
    const std::string shown = screen.row(r.row);
    EXPECT_EQ(shown.substr(0, std::min(shown.size(), r.expected.size())), r.expected) << "row " << r.row;
  }
}

TEST(SymbolPicture, TheGridScalesWithTheWindowAndFitsOneOf24Rows) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  auto rt = graphics_runtime();
  rt->locate(1, 1);
  rt->print_text("Hello");
  const struct {
    TerminalGeometry geometry;
    int scale;
    int text_row;  // where row 1's text stands (1-based)
    int text_column;
  } cases[] = {
      {{80, 25, 10, 20}, 1, 1, 1},  {{100, 30, 10, 20}, 1, 3, 11},                               // centred
      {{160, 50, 10, 20}, 2, 1, 1}, {{170, 60, 10, 20}, 2, 6, 6},  {{80, 24, 10, 20}, 1, 1, 1},  // row 25 is left out
      {{240, 75, 10, 20}, 3, 2, 1}, {{250, 80, 10, 20}, 3, 4, 6},  // every whole scale, not only 2 and 4
      {{2000, 1000, 10, 20}, SymbolPicture::max_scale, 428, 761},  // bounded
  };
  for (const auto& c : cases) {
    SymbolPicture picture(SymbolOptions{true, false, ColourWay::palette16}, c.geometry);
    EXPECT_EQ(picture.scale(), c.scale) << c.geometry.columns << " x " << c.geometry.rows;
    const std::string bytes = picture.update(rt->frame());
    const std::string expected = "\x1b[" + std::to_string(c.text_row) + ";" + std::to_string(c.text_column) + "H";
    EXPECT_NE(bytes.find(expected + "\x1b[0;97;40mHello"), std::string::npos)
        << c.geometry.columns << " x " << c.geometry.rows;
    EXPECT_EQ(bytes.find("\x1b[" + std::to_string(c.geometry.rows + 1) + ";"), std::string::npos)
        << "nothing below the window";
  }
}

// A picture of black and white only (the viewer's pages are such) has
// cells where chafa blends the two to a grey, which is nearest to cyan:
// every cell is drawn in colours its own pixels hold.
TEST(SymbolPicture, ACellShowsOnlyTheColoursOfItsOwnPixels) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  auto rt = graphics_runtime();
  Frame frame = rt->frame();
  for (int y = 0; y < graphics_height_px; ++y)
    for (int x = 0; x < graphics_width_px; ++x)
      frame.pixels[static_cast<std::size_t>(y * graphics_width_px + x)] =
          static_cast<std::uint8_t>(((x * 3 + y * 5 + x * y) % 7) < 3 ? 3 : 0);
  for (const TerminalGeometry geometry : {TerminalGeometry{80, 25, 10, 20}, TerminalGeometry{160, 50, 10, 20}}) {
    SymbolPicture picture(SymbolOptions{true, false, ColourWay::truecolor}, geometry);
    const std::string bytes = picture.update(frame);
    EXPECT_EQ(bytes.find(";85;255;255"), std::string::npos) << "no cyan at " << geometry.columns;
    EXPECT_EQ(bytes.find(";255;85;255"), std::string::npos) << "no magenta at " << geometry.columns;
    EXPECT_NE(bytes.find("38;2;255;255;255"), std::string::npos);
  }
  // And a cell of one colour is that colour, whatever its neighbours.
  std::fill(frame.pixels.begin(), frame.pixels.end(), std::uint8_t{0});
  for (int y = 0; y < graphics_height_px; ++y) frame.pixels[static_cast<std::size_t>(y * graphics_width_px + 4)] = 2;
  SymbolPicture picture(SymbolOptions{true, false, ColourWay::truecolor}, TerminalGeometry{80, 25, 10, 20});
  const std::string bytes = picture.update(frame);
  EXPECT_EQ(bytes.find(";85;255;255"), std::string::npos) << "no cyan";
  EXPECT_EQ(bytes.find(";255;255;255"), std::string::npos) << "no white";
}

// Which of a cell's 8 x 8 pixels a block symbol covers in its foreground
// colour; false where the symbol is none of the blocks.
bool block_coverage(char32_t glyph, bool (&covered)[8][8]) {
  const auto fill = [&](int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) covered[y][x] = true;
  };
  for (auto& row : covered) std::fill(std::begin(row), std::end(row), false);
  // The quadrants of U+2596 to U+259F: upper left, upper right, lower left, lower right.
  static constexpr unsigned quadrants[] = {0b0100, 0b1000, 0b0001, 0b1101, 0b1001, 0b0111, 0b1011, 0b0010, 0b0110, 0b1110};
  if (glyph == U' ') return true;
  if (glyph == U'\u2580') fill(0, 0, 8, 4);
  else if (glyph >= U'\u2581' && glyph <= U'\u2588') fill(0, 8 - static_cast<int>(glyph - U'\u2580'), 8, 8);
  else if (glyph >= U'\u2589' && glyph <= U'\u258F') fill(0, 0, 8 - static_cast<int>(glyph - U'\u2588'), 8);
  else if (glyph == U'\u2590') fill(4, 0, 8, 8);
  else if (glyph == U'\u2594') fill(0, 0, 8, 1);
  else if (glyph == U'\u2595') fill(7, 0, 8, 8);
  else if (glyph >= U'\u2596' && glyph <= U'\u259F') {
    const unsigned q = quadrants[glyph - U'\u2596'];
    if (q & 0b0001) fill(0, 0, 4, 4);
    if (q & 0b0010) fill(4, 0, 8, 4);
    if (q & 0b0100) fill(0, 4, 4, 8);
    if (q & 0b1000) fill(4, 4, 8, 8);
  } else return false;
  return true;
}

// Of the pixels of the cells drawn as blocks in 24-bit colour on a grid of
// 80 x 25 (a cell: 4 x 8 frame pixels, each frame pixel two of the cell's
// across), how many show another colour than the frame's.
int wrong_block_pixels(const std::string& bytes, const Frame& frame) {
  int row = 1, column = 1;
  int colours[2] = {-1, -1};  // foreground, background
  int wrong = 0;
  for (std::size_t i = 0; i < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c == 0x1b) {
      std::size_t end = i + 2;
      while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
      const std::string sequence = bytes.substr(i + 2, end - i - 2);
      if (bytes[end] == 'H') std::sscanf(sequence.c_str(), "%d;%d", &row, &column);
      for (const int which : {0, 1}) {
        const std::size_t at = sequence.find(which == 0 ? "38;2;" : "48;2;");
        int r = 0, g = 0, b = 0;
        if (bytes[end] == 'm' && at != std::string::npos && std::sscanf(sequence.c_str() + at + 5, "%d;%d;%d", &r, &g, &b) == 3)
          colours[which] = nearest_graphics_colour(r, g, b);
      }
      i = end + 1;
      continue;
    }
    char32_t glyph = c;
    int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    if (length > 1) glyph = c & (0x7F >> length);
    for (int k = 1; k < length; ++k)
      glyph = (glyph << 6) | (static_cast<unsigned char>(bytes[i + static_cast<std::size_t>(k)]) & 0x3F);
    i += static_cast<std::size_t>(length);
    bool covered[8][8];
    if (block_coverage(glyph, covered) && row <= 25 && column <= 80) {
      for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
          const int want = frame.pixels[static_cast<std::size_t>(((row - 1) * 8 + y) * graphics_width_px + (column - 1) * 4 + x / 2)];
          if ((covered[y][x] ? colours[0] : colours[1]) != want) ++wrong;
        }
    }
    ++column;
  }
  return wrong;
}

// The fewest pixels that blocks could get wrong on the same grid: each
// cell drawn with the block and the two of the four colours that fit it best.
int fewest_wrong_block_pixels(const Frame& frame) {
  std::vector<char32_t> blocks = {U' ', U'\u2580', U'\u2590', U'\u2594', U'\u2595'};
  for (char32_t g = U'\u2581'; g <= U'\u258F'; ++g) blocks.push_back(g);
  for (char32_t g = U'\u2596'; g <= U'\u259F'; ++g) blocks.push_back(g);
  int total = 0;
  for (int row = 0; row < 25; ++row)
    for (int column = 0; column < 80; ++column) {
      int best = 64;
      for (const char32_t glyph : blocks) {
        bool covered[8][8];
        block_coverage(glyph, covered);
        for (int fg = 0; fg < 4; ++fg)
          for (int bg = 0; bg < 4; ++bg) {
            int wrong = 0;
            for (int y = 0; y < 8; ++y)
              for (int x = 0; x < 8; ++x)
                wrong += (covered[y][x] ? fg : bg) !=
                         frame.pixels[static_cast<std::size_t>((row * 8 + y) * graphics_width_px + column * 4 + x / 2)];
            best = std::min(best, wrong);
          }
      }
      total += best;
    }
  return total;
}

// Line art of two colours, as the viewer's pictures are: each cell's
// symbol is the block whose shape is nearest the cell's pixels, in the
// cell's two colours the right way round, so that the picture gets no more
// pixels wrong than the best blocks would (within a twentieth).
TEST(SymbolPicture, BlocksFollowTheShapesOfLineArt) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  auto rt = graphics_runtime();
  Frame frame = rt->frame();
  for (int y = 0; y < graphics_height_px; ++y)
    for (int x = 0; x < graphics_width_px; ++x) {
      // Rings, discs and slanted strokes of several widths.
      const int cx = x % 64 - 32, cy = y % 50 - 25;
      const int r2 = cx * cx * 2 + cy * cy * 3;
      const bool ring = (x / 64 + y / 50) % 2 == 0 ? r2 < 500 : (r2 > 300 && r2 < 700);
      const bool stroke = (x * 2 + y * 3) % 41 < 3 + (x / 100);
      frame.pixels[static_cast<std::size_t>(y * graphics_width_px + x)] = ring != stroke ? 3 : 0;
    }
  SymbolPicture picture(SymbolOptions{true, false, ColourWay::truecolor}, TerminalGeometry{80, 25, 10, 20});
  const std::string bytes = picture.update(frame);
  const int wrong = wrong_block_pixels(bytes, frame);
  const int fewest = fewest_wrong_block_pixels(frame);
  ASSERT_GT(fewest, 0) << "line art that blocks cannot draw exactly";
  EXPECT_LE(wrong * 20, fewest * 21) << wrong << " pixels wrong where the best blocks have " << fewest;
}

TEST(SymbolPicture, SymbolsStayWithinWhatTheTerminalCanShow) {
  std::setlocale(LC_CTYPE, "C.UTF-8");
  auto rt = graphics_runtime();
  draw_page(*rt, "Caf\x82 \x01");  // an accented letter and a face: not ASCII
  const struct {
    const char* name;
    SymbolOptions options;
    std::u32string allowed;  // besides ASCII letters and the blank
  } cases[] = {
      {"no UTF-8: ASCII only", {false, false, ColourWay::palette8}, U""},
      {"the Linux console: the half blocks",
       {true, true, ColourWay::palette16},
       U"\u2580\u2584\u258C\u2590\u2588\u00E9\u263A"},
  };
  for (const auto& c : cases) {
    SymbolPicture picture(c.options, TerminalGeometry{80, 25, 10, 20});
    const std::string bytes = picture.update(rt->frame());
    std::string strays;
    for (std::size_t i = 0; i < bytes.size();) {
      const auto lead = static_cast<unsigned char>(bytes[i]);
      if (lead == 0x1b) {  // a control sequence
        std::size_t end = i + 2;
        while (end < bytes.size() && !(bytes[end] >= 0x40 && bytes[end] <= 0x7E)) ++end;
        i = end + 1;
        continue;
      }
      const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
      char32_t glyph = length == 1 ? lead : lead & (0x3Fu >> (length - 1));
      for (std::size_t k = 1; k < length; ++k) glyph = (glyph << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      if (glyph >= 0x80 && c.allowed.find(glyph) == std::u32string::npos) strays += bytes.substr(i, length) + " ";
      i += length;
    }
    EXPECT_EQ(strays, "") << c.name;
  }
}

}  // namespace
}  // namespace orrery
