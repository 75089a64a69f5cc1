// Frames painted into the 640 x 400 picture: the font's glyphs in the cell's
// colours, 40 columns doubled, blinking, the cursor's shape, the graphics
// screen's pixels, and the regions reported as changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backends/pixel/screen_picture.h"
#include "platform/fonts/font.h"

namespace orrery {
namespace {

// The colour every pixel of a cell should have: the glyph's bit in the
// foreground, else the background; rows in `cursor` in the foreground.
// Returns "" when the cell matches, else the first pixel that does not.
std::string cell_mismatch(const ScreenPicture& picture, int row, int col, int cell_width_px, std::uint8_t ch, int foreground,
                          int background, bool glyph_shown = true, std::uint16_t cursor = 0) {
  const auto glyph = glyph_8x16(ch);
  const int dot_px = cell_width_px / 8;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < cell_width_px; ++x) {
      const bool bit = glyph_shown && ((glyph[static_cast<std::size_t>(y)] >> (7 - x / dot_px)) & 1) != 0;
      const int want = bit || ((cursor >> y) & 1) != 0 ? foreground : background;
      const int got = picture.at((col - 1) * cell_width_px + x, (row - 1) * 16 + y);
      if (got != want) {
        return "cell " + std::to_string(row) + "," + std::to_string(col) + " pixel " + std::to_string(x) + "," +
               std::to_string(y) + ": colour " + std::to_string(got) + ", want " + std::to_string(want);
      }
    }
  }
  return "";
}

Frame text_frame(int width = 80) {
  Frame frame;
  frame.width = width;
  frame.cursor_visible = false;
  frame.cell(1, 1) = Cell{'A', 0x1E};    // yellow on blue
  frame.cell(12, 7) = Cell{'g', 0x06};   // brown on black: a descender
  frame.cell(25, width) = Cell{201, 0x4F};  // a box corner, white on red, in the last cell
  return frame;
}

TEST(ScreenPicture, GlyphsOfTheFontInTheCellsColours) {
  ScreenPicture picture;
  const Frame frame = text_frame();
  const auto damage = picture.paint(frame, {});
  ASSERT_EQ(damage.size(), 1U);
  EXPECT_EQ(damage[0], (PictureRect{0, 0, 640, 400})) << "the first paint covers the whole picture";
  EXPECT_EQ(cell_mismatch(picture, 1, 1, 8, 'A', 14, 1), "");
  EXPECT_EQ(cell_mismatch(picture, 12, 7, 8, 'g', 6, 0), "");
  EXPECT_EQ(cell_mismatch(picture, 25, 80, 8, 201, 15, 4), "");
  EXPECT_EQ(cell_mismatch(picture, 2, 2, 8, 0, 7, 0), "");  // an empty cell
}

TEST(ScreenPicture, FortyColumnsDoubleEveryGlyphPixel) {
  ScreenPicture picture;
  const Frame frame = text_frame(40);
  picture.paint(frame, {});
  EXPECT_EQ(cell_mismatch(picture, 1, 1, 16, 'A', 14, 1), "");
  EXPECT_EQ(cell_mismatch(picture, 25, 40, 16, 201, 15, 4), "");
}

TEST(ScreenPicture, BlinkingTextAndOnlyItsCellRepainted) {
  ScreenPicture picture;
  Frame frame = text_frame();
  frame.cell(3, 10) = Cell{'*', 0x9C};  // bright red on blue, blinking
  picture.paint(frame, {true, true});
  EXPECT_EQ(cell_mismatch(picture, 3, 10, 8, '*', 12, 1), "");
  EXPECT_TRUE(picture.paint(frame, {true, true}).empty()) << "nothing changed";
  const auto damage = picture.paint(frame, {false, true});
  EXPECT_EQ(cell_mismatch(picture, 3, 10, 8, '*', 12, 1, false), "") << "the off phase shows the background";
  EXPECT_EQ(damage, (std::vector<PictureRect>{{72, 32, 8, 16}}));
  EXPECT_EQ(cell_mismatch(picture, 1, 1, 8, 'A', 14, 1), "") << "cells that do not blink stay";
}

TEST(ScreenPicture, CursorShapes) {
  const struct {
    int start, stop;
    std::uint16_t rows;
  } cases[] = {
      {6, 7, 0xF000},  // the default underline: the last two scan lines
      {0, 7, 0xFFFF},  // a block
      {3, 4, 0x03C0},
      {7, 7, 0xC000},
      {6, 1, 0xF00F},  // start after stop: wraps round the bottom
      {8, 9, 0x0000},  // past the cell
      {5, 12, 0xFC00},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(cursor_rows(c.start, c.stop), c.rows) << c.start << "-" << c.stop;
  }
}

TEST(ScreenPicture, CursorInTheCellsForegroundWhileItsPhaseIsOn) {
  ScreenPicture picture;
  Frame frame = text_frame();
  frame.cursor_visible = true;
  frame.cursor_row = 1;
  frame.cursor_col = 1;
  picture.paint(frame, {true, true});
  EXPECT_EQ(cell_mismatch(picture, 1, 1, 8, 'A', 14, 1, true, 0xF000), "");
  const auto damage = picture.paint(frame, {true, false});
  EXPECT_EQ(cell_mismatch(picture, 1, 1, 8, 'A', 14, 1), "");
  EXPECT_EQ(damage, (std::vector<PictureRect>{{0, 0, 8, 16}}));
  frame.cursor_start_line = 0;
  frame.cursor_row = 12;
  frame.cursor_col = 7;
  picture.paint(frame, {true, true});
  EXPECT_EQ(cell_mismatch(picture, 12, 7, 8, 'g', 6, 0, true, 0xFFFF), "");
  EXPECT_EQ(cell_mismatch(picture, 1, 1, 8, 'A', 14, 1), "") << "the cursor's old cell is painted again";
  frame.cursor_visible = false;
  picture.paint(frame, {true, true});
  EXPECT_EQ(cell_mismatch(picture, 12, 7, 8, 'g', 6, 0), "");
}

// A turn of the blink painted as a turn: the picture is the one a whole
// paint at the new phases gives, and the region only what changed.
TEST(ScreenPicture, ABlinkTurnRepaintsOnlyWhatTurned) {
  const struct {
    const char* what;
    int width, start_line, stop_line;
    bool blinking_text;
    BlinkPhases from, to;
    std::vector<PictureRect> damage;
  } cases[] = {
      {"the underline goes", 80, 6, 7, false, {true, true}, {true, false}, {{72, 76, 8, 4}}},
      {"the underline comes", 80, 6, 7, false, {true, false}, {true, true}, {{72, 76, 8, 4}}},
      {"a block in 40 columns", 40, 0, 7, false, {true, true}, {true, false}, {{144, 64, 16, 16}}},
      {"a cursor that wraps: its rows from the first to the last", 80, 6, 1, false, {true, true}, {true, false},
       {{72, 64, 8, 16}}},
      {"the text's phase with no blinking text", 80, 6, 7, false, {true, true}, {false, false}, {{72, 76, 8, 4}}},
      {"blinking text turns too: its cell and the cursor's row", 80, 6, 7, true, {true, true}, {false, false},
       {{8, 0, 8, 16}, {72, 64, 8, 16}}},
      {"nothing turned", 80, 6, 7, true, {true, false}, {true, false}, {}},
  };
  for (const auto& c : cases) {
    Frame frame = text_frame(c.width);
    frame.cursor_visible = true;
    frame.cursor_row = 5;
    frame.cursor_col = 10;
    frame.cursor_start_line = c.start_line;
    frame.cursor_stop_line = c.stop_line;
    if (c.blinking_text) frame.cell(1, 2) = Cell{'*', 0x9C};
    ScreenPicture picture;
    picture.paint(frame, c.from);
    EXPECT_EQ(picture.paint_blink_turn(frame, c.to), c.damage) << c.what;
    ScreenPicture whole;
    whole.paint(frame, c.to);
    EXPECT_EQ(picture.colours(), whole.colours()) << c.what;
  }
}

TEST(ScreenPicture, ABlinkTurnAfterAnotherScreenIsAWholePaint) {
  Frame frame = text_frame();
  frame.cursor_visible = true;
  ScreenPicture picture;
  picture.paint_notice("gone at the next paint");
  EXPECT_EQ(picture.paint_blink_turn(frame, {}), (std::vector<PictureRect>{{0, 0, 640, 400}}));
  ScreenPicture whole;
  whole.paint(frame, {});
  EXPECT_EQ(picture.colours(), whole.colours());
}

TEST(ScreenPicture, GraphicsPixelsAsTwoByTwoBlocksOfTheirColours) {
  Frame frame;
  frame.mode = 1;
  frame.width = 40;
  frame.pixels.assign(320 * 200, 0);
  const struct {
    int x, y, pixel, colour;
  } dots[] = {{0, 0, 1, 11}, {319, 0, 2, 13}, {0, 199, 3, 15}, {160, 100, 1, 11}, {161, 100, 0, 0}};
  for (const auto& d : dots) frame.pixels[static_cast<std::size_t>(d.y * 320 + d.x)] = static_cast<std::uint8_t>(d.pixel);
  ScreenPicture picture;
  picture.paint(text_frame(), {});
  picture.paint(frame, {});
  for (const auto& d : dots) {
    for (int dy = 0; dy < 2; ++dy) {
      for (int dx = 0; dx < 2; ++dx) {
        EXPECT_EQ(picture.at(d.x * 2 + dx, d.y * 2 + dy), d.colour) << "pixel " << d.x << "," << d.y;
      }
    }
  }
  EXPECT_TRUE(picture.paint(frame, {false, false}).empty()) << "blink phases do not touch graphics";
  frame.pixels[static_cast<std::size_t>(50 * 320 + 30)] = 2;
  EXPECT_EQ(picture.paint(frame, {}), (std::vector<PictureRect>{{60, 96, 2, 16}}));
  EXPECT_EQ(picture.at(60, 100), 13);
}

TEST(ScreenPicture, NoticeInTheMiddleWhiteOnRed) {
  ScreenPicture picture;
  picture.paint(text_frame(), {});
  const PictureRect rect = picture.paint_notice("cannot open X.DAT");
  // 17 characters and two blanks each side, one row above and below.
  EXPECT_EQ(rect, (PictureRect{29 * 8, 11 * 16, 21 * 8, 3 * 16}));
  EXPECT_EQ(cell_mismatch(picture, 13, 32, 8, 'c', 15, 4), "");
  EXPECT_EQ(cell_mismatch(picture, 12, 30, 8, ' ', 15, 4), "");
  const std::string long_text(200, 'x');
  const PictureRect wide = picture.paint_notice(long_text);
  EXPECT_LE(wide.width, 640);
  EXPECT_EQ(wide.height, 5 * 16) << "200 characters take three lines";
}

TEST(ScreenPicture, ANoticeTooLongForTheScreenIsCutToFitIt) {
  // A message of many lines (a long file name, say) would put the box above
  // the picture's first row and write outside it.
  ScreenPicture picture;
  const PictureRect rect = picture.paint_notice(std::string(5000, 'x'));
  EXPECT_GE(rect.y, 0);
  EXPECT_LE(rect.y + rect.height, 400);
  EXPECT_EQ(rect.height, 25 * 16) << "23 lines and a blank row above and below";
  EXPECT_EQ(cell_mismatch(picture, 24, 76, 8, '.', 15, 4), "") << "the cut shown at the end of the last line";
  EXPECT_EQ(cell_mismatch(picture, 24, 73, 8, 'x', 15, 4), "");
}

}  // namespace
}  // namespace orrery
