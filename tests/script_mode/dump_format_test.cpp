// Dump blocks: the header, exact row widths, glyphs, attributes and pixels.
#include "platform/backends/headless/dump_format.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace orrery {
namespace {

// getline drops each newline and adds no empty entry after a final one, so the sizes below count
// real lines; whether the block ends in a newline has to be checked on the block itself.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Row and column count from 1 here, while frame.cells is indexed from 0. Nothing wraps, so the
// text must fit in its row.
void put(Frame& frame, int row, int col, const std::string& text, std::uint8_t attr = 0x07) {
  for (char c : text) frame.cell(row, col++) = Cell{static_cast<std::uint8_t>(c), attr};
}

TEST(DumpFormat, TextModeBlock) {
  Frame frame;
  frame.width = 40;
  for (auto& row : frame.cells) row.fill(Cell{' ', 0x07});
  put(frame, 1, 1, "Hello");
  // Built from a list of characters because a string literal would end at the zero byte. Codes 0
  // and 255 must come out as a space and a no-break space.
  put(frame, 2, 1, std::string{'\x01', '\x13', '\x7f', '\0', '\xff', '\xc9', 'x'});
  put(frame, 25, 36, "END", 0x9E);
  frame.cursor_row = 25;
  frame.cursor_col = 39;
  frame.cursor_visible = false;

  const std::string block = dump_block(frame, 3, 1234.6);
  ASSERT_EQ(block.back(), '\n');
  const std::vector<std::string> lines = lines_of(block);
  // Two header lines, 25 rows of text, the attributes heading and 25 rows of attributes.
  ASSERT_EQ(lines.size(), 2u + 25u + 1u + 25u);
  EXPECT_EQ(lines[0], "=== dump 3 at 1235 ms");
  EXPECT_EQ(lines[1], "mode 0 width 40 cursor 25 39 off");
  EXPECT_EQ(lines[2], "Hello" + std::string(35, ' '));
  EXPECT_EQ(lines[3], "☺‼⌂ \u00a0╔x" + std::string(33, ' '));
  EXPECT_EQ(lines[26], std::string(35, ' ') + "END  ");
  EXPECT_EQ(lines[27], "--- attributes");
  std::string white;
  for (int i = 0; i < 40; ++i) white += "07";
  EXPECT_EQ(lines[28], white);
  std::string last = white;
  // Two hex digits a cell: column 36 starts at (36 - 1) * 2 = 70, and three cells take 6 digits.
  last.replace(70, 6, "9E9E9E");
  EXPECT_EQ(lines[52], last);
}

TEST(DumpFormat, EightyColumnsAndCursorOn) {
  Frame frame;
  // Width, cursor and the other cells keep the defaults of Frame, which the expected lines rely
  // on.
  frame.cells[0][79] = Cell{'Z', 0x70};
  const std::vector<std::string> lines = lines_of(dump_block(frame, 1, 0));
  EXPECT_EQ(lines[0], "=== dump 1 at 0 ms");
  EXPECT_EQ(lines[1], "mode 0 width 80 cursor 1 1 on");
  EXPECT_EQ(lines[2], std::string(79, ' ') + "Z");
  EXPECT_EQ(lines[28].size(), 160u);
  EXPECT_EQ(lines[28].substr(156), "0770");
}

TEST(DumpFormat, GraphicsModeBlock) {
  Frame frame;
  frame.mode = 1;
  frame.width = 40;
  frame.cursor_row = 3;
  frame.cursor_col = 7;
  frame.pixels.assign(static_cast<std::size_t>(graphics_width_px * graphics_height_px), 0);
  frame.pixels[0] = 1;
  frame.pixels[319] = 2;
  frame.pixels[199 * 320 + 5] = 3;
  const std::vector<std::string> lines = lines_of(dump_block(frame, 2, 50));
  // Two header lines and 200 pixel rows, with no attributes section.
  ASSERT_EQ(lines.size(), 202u);
  EXPECT_EQ(lines[1], "mode 1 width 40 cursor 3 7 on");
  EXPECT_EQ(lines[2], "1" + std::string(318, '0') + "2");
  EXPECT_EQ(lines[201], "000003" + std::string(314, '0'));
}

}  // namespace
}  // namespace orrery
