// What the terminal back end sends for the graphics screen, checked without
// a terminal: the answers to its queries, where the picture stands, sixel
// output decoded by libsixel's sixel2png and compared pixel by pixel with the
// frame, kitty output decoded likewise, and the symbols read back cell by
// cell through a small screen model.
#include <chafa.h>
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
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "orrery-graphics-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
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

std::vector<std::uint8_t> base64_decode(const std::string& text) {
  std::vector<std::uint8_t> out;
  unsigned bits = 0;
  int count = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    if (c >= '0' && c <= '9') value = c - '0' + 52;
    if (c == '+') value = 62;
    if (c == '/') value = 63;
    if (value < 0) continue;
    bits = (bits << 6) | static_cast<unsigned>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFF));
    }
  }
  return out;
}

// The image of kitty output: the size from its first command, the pixels
// from the payloads of its chunks.
Rgba decode_kitty(const std::string& bytes) {
  Rgba image;
  const std::size_t begin = bytes.find("\x1b_Ga=T,f=32,");
  if (begin == std::string::npos) return image;
  std::sscanf(bytes.c_str() + begin, "\x1b_Ga=T,f=32,s=%d,v=%d", &image.width, &image.height);
  // Each chunk is a base64 text of its own.
  for (std::size_t at = bytes.find("\x1b_Gm=1;", begin); at != std::string::npos;
       at = bytes.find("\x1b_Gm=1;", at + 1)) {
    const std::size_t start = at + 7;
    const auto chunk = base64_decode(bytes.substr(start, bytes.find("\x1b\\", start) - start));
    image.bytes.insert(image.bytes.end(), chunk.begin(), chunk.end());
  }
  return image;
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

ChafaTermInfo* term_info(const char* term) {
  gchar term_setting[64];
  std::snprintf(term_setting, sizeof term_setting, "TERM=%s", term);
  gchar kitty_window[] = "KITTY_WINDOW_ID=1";
  gchar* envp[] = {term_setting, kitty_window, nullptr};
  return chafa_term_db_detect(chafa_term_db_get_default(), envp);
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

TEST(GraphicsAnswers, TheSettingForcesAWayAndAutoPrefersSixel) {
  TerminalAnswers both;
  both.sixel = both.kitty = true;
  TerminalAnswers kitty_only;
  kitty_only.kitty = true;
  EXPECT_EQ(choose_graphics_way("auto", both), GraphicsWay::sixel);
  EXPECT_EQ(choose_graphics_way("auto", kitty_only), GraphicsWay::kitty);
  EXPECT_EQ(choose_graphics_way("auto", TerminalAnswers{}), GraphicsWay::symbols);
  EXPECT_EQ(choose_graphics_way("symbols", both), GraphicsWay::symbols);
  EXPECT_EQ(choose_graphics_way("kitty", TerminalAnswers{}), GraphicsWay::kitty);
  EXPECT_EQ(choose_graphics_way("sixel", kitty_only), GraphicsWay::sixel);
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
  };
  for (const auto& c : cases) {
    const PicturePlacement got = place_picture(c.geometry);
    const auto& g = c.geometry;
    EXPECT_EQ(got, c.expected) << g.columns << " x " << g.rows << " of " << g.cell_width_px << " x " << g.cell_height_px
                               << ": scale " << got.scale << " at " << got.top_row << ", " << got.left_column;
  }
}

// ---- Sixel and kitty --------------------------------------------------------

TEST(SixelPicture, AFullFrameDecodesToTheFramesPixelsScaledByAWholeNumber) {
  if (!tool_present("sixel2png") || !tool_present("convert")) GTEST_SKIP() << "needs sixel2png and ImageMagick";
  ChafaTermInfo* info = term_info("mlterm");
  const Frame frame = busy_frame();
  for (const TerminalGeometry geometry : {TerminalGeometry{80, 25, 10, 20}, TerminalGeometry{80, 30, 6, 13}}) {
    PixelPicture picture(PictureProtocol::sixel, info, geometry);
    std::string sixel;
    const CursorMove at = first_cursor_move(picture.update(frame), &sixel);
    const PicturePlacement& placement = picture.placement();
    EXPECT_EQ(at.row, placement.top_row + 1);
    EXPECT_EQ(at.column, placement.left_column + 1);
    const Rgba decoded = decode_sixel(sixel);
    const int scale = placement.scale;
    ASSERT_EQ(decoded.width, 320 * scale);
    ASSERT_GE(decoded.height, 200 * scale);
    std::string first;
    EXPECT_EQ(wrong_pixels(decoded, frame, scale, &first), 0) << "scale " << scale << ": " << first;
    EXPECT_EQ(picture.update(frame), "") << "nothing changed";
  }
  chafa_term_info_unref(info);
}

TEST(SixelPicture, AChangedLabelSendsOnlyItsCellsAndTheyDecodeToTheNewPixels) {
  if (!tool_present("sixel2png") || !tool_present("convert")) GTEST_SKIP() << "needs sixel2png and ImageMagick";
  ChafaTermInfo* info = term_info("mlterm");
  const TerminalGeometry geometry{80, 25, 10, 20};
  auto rt = graphics_runtime();
  draw_page(*rt, "FIRST LABEL");
  PixelPicture picture(PictureProtocol::sixel, info, geometry);
  std::string full;
  first_cursor_move(picture.update(rt->frame()), &full);
  Rgba screen = decode_sixel(full);
  ASSERT_GT(screen.width, 0);

  draw_page(*rt, "OTHER LABEL");
  std::string patch;
  const std::string sent = picture.update(rt->frame());
  const CursorMove at = first_cursor_move(sent, &patch);
  const Rgba decoded = decode_sixel(patch);
  ASSERT_GT(decoded.width, 0);
  // Pasted where it was placed, the patch brings the screen to the new frame.
  const int left_px = (at.column - 1 - picture.placement().left_column) * geometry.cell_width_px;
  const int top_px = (at.row - 1 - picture.placement().top_row) * geometry.cell_height_px;
  for (int y = 0; y < decoded.height && top_px + y < screen.height; ++y)
    for (int x = 0; x < decoded.width; ++x)
      std::copy_n(decoded.at(x, y), 4,
                  &screen.bytes[static_cast<std::size_t>(((top_px + y) * screen.width + left_px + x) * 4)]);
  std::string first;
  EXPECT_EQ(wrong_pixels(screen, rt->frame(), 2, &first), 0) << first;
  EXPECT_LT(sent.size() * 4, full.size()) << sent.size() << " bytes for the label, " << full.size() << " in all";
  EXPECT_LE(decoded.width, 10 * 8 * 2 + 2 * geometry.cell_width_px) << "the label's cells, not the row";
  chafa_term_info_unref(info);
}

TEST(KittyPicture, AFrameDecodesToItsPixelsAndReplacingItDeletesTheOldOne) {
  ChafaTermInfo* info = term_info("xterm-kitty");
  const Frame frame = busy_frame();
  PixelPicture picture(PictureProtocol::kitty, info, TerminalGeometry{80, 25, 10, 20});
  const std::string first_frame = picture.update(frame);
  const Rgba decoded = decode_kitty(first_frame);
  ASSERT_EQ(decoded.width, 640);
  ASSERT_EQ(decoded.height, 400);  // 20 whole cells of 20 pixels
  ASSERT_EQ(decoded.bytes.size(), 640u * 400u * 4u);
  std::string first;
  EXPECT_EQ(wrong_pixels(decoded, frame, 2, &first), 0) << first;
  EXPECT_EQ(first_frame.find("\x1b_Ga=d"), std::string::npos);

  Frame changed = frame;
  changed.pixels[0] ^= 1;
  EXPECT_TRUE(picture.update(changed).starts_with("\x1b_Ga=d,d=A\x1b\\")) << "the old image goes first";
  EXPECT_EQ(picture.remove(), "\x1b_Ga=d,d=A\x1b\\");
  EXPECT_EQ(picture.remove(), "") << "nothing left to remove";
  chafa_term_info_unref(info);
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
  SymbolPicture picture(SymbolOptions{true, false, SymbolColours::indexed_256}, TerminalGeometry{80, 25, 10, 20});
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
  };
  for (const auto& c : cases) {
    SymbolPicture picture(SymbolOptions{true, false, SymbolColours::sixteen}, c.geometry);
    EXPECT_EQ(picture.scale(), c.scale) << c.geometry.columns << " x " << c.geometry.rows;
    const std::string bytes = picture.update(rt->frame());
    const std::string expected = "\x1b[" + std::to_string(c.text_row) + ";" + std::to_string(c.text_column) + "H";
    EXPECT_NE(bytes.find(expected + "\x1b[0;97;40mHello"), std::string::npos)
        << c.geometry.columns << " x " << c.geometry.rows;
    EXPECT_EQ(bytes.find("\x1b[" + std::to_string(c.geometry.rows + 1) + ";"), std::string::npos)
        << "nothing below the window";
  }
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
      {"no UTF-8: ASCII only", {false, false, SymbolColours::eight}, U""},
      {"the Linux console: the half blocks",
       {true, true, SymbolColours::sixteen},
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
      char32_t glyph = length == 1 ? lead : lead & (0x3F >> (length - 1));
      for (std::size_t k = 1; k < length; ++k) glyph = (glyph << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
      if (glyph >= 0x80 && c.allowed.find(glyph) == std::u32string::npos) strays += bytes.substr(i, length) + " ";
      i += length;
    }
    EXPECT_EQ(strays, "") << c.name;
  }
}

}  // namespace
}  // namespace orrery
