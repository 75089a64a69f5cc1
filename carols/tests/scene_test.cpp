// The scene carols draws before its first carol: the frame, the tree, the
// greeting, the credit and the help line, in their places and colours.
#include <gtest/gtest.h>

#include <cstdint>
#include <stdexcept>
#include <string>

#include "carols/tests/carols_run.h"
#include "carols/tests/scene_golden.h"

namespace {

using carols_test::cells_of;
using carols_test::run_carols;

// The first check comes once the traps are set, before any title is lit.
const orrery::testing::Dump& first_scene(const orrery::testing::ScriptResult& run) {
  if (run.dumps.empty()) throw std::runtime_error("no dump: " + run.stderr_text);
  return run.dumps.front();
}

TEST(CarolsScene, FrameTreeAndTextsInPlace) {
  const auto run = run_carols("snap wait:10");
  const auto& dump = first_scene(run);
  EXPECT_EQ(dump.time_ms, 0);
  EXPECT_EQ(dump.width, 80);
  EXPECT_EQ(dump.screen(), carols_test::golden_scene);
  EXPECT_TRUE(carols_test::lit_title_rows(dump).empty());
}

TEST(CarolsScene, FrameColoursColumn80AndSymmetry) {
  const auto run = run_carols("snap wait:10");
  const auto& dump = first_scene(run);
  // The frame's colours: green lattice, red band.
  const auto frame_colour = [](int row, int col) -> int {
    if (row == 1 || row == 24) return 0x02;
    if (col <= 2 || col >= 78) return 0x02;
    if (col <= 4 || col >= 76 || row == 2 || row == 23) return 0x04;
    return -1;  // inside
  };
  for (int row = 1; row <= 24; ++row) {
    for (int col = 1; col <= 79; ++col) {
      const int colour = frame_colour(row, col);
      if (colour < 0) continue;
      EXPECT_EQ(dump.attribute(row, col), colour) << "row " << row << " col " << col;
    }
  }
  for (int row = 1; row <= 25; ++row) {
    const auto cells = cells_of(dump.row(row));
    ASSERT_EQ(cells.size(), 80u) << "row " << row;
    EXPECT_EQ(cells[79], " ") << "column 80 of row " << row;
    EXPECT_EQ(dump.attribute(row, 80), 0x07) << "column 80 of row " << row;
    // Mirrored about column 40: columns 1-4 against 79-76, whole rows for
    // the bands.
    const int last_mirrored = (row <= 2 || row >= 23) ? 39 : 4;
    for (int col = 1; col <= last_mirrored; ++col) {
      EXPECT_EQ(cells[static_cast<std::size_t>(col - 1)], cells[static_cast<std::size_t>(79 - col)])
          << "row " << row << " col " << col;
      EXPECT_EQ(dump.attribute(row, col), dump.attribute(row, 80 - col)) << "row " << row << " col " << col;
    }
  }
}

TEST(CarolsScene, TreeRowsAndTextsInTheirColours) {
  const auto run = run_carols("snap wait:10");
  const auto& dump = first_scene(run);
  const struct {
    int row;
    int first_col;
    int length;
    std::uint8_t attr;
  } spans[] = {
      {4, 39, 2, 0x8E},    // the star: yellow, blinking
      {5, 39, 2, 0x02},    {6, 38, 4, 0x02},   {7, 37, 6, 0x02},   {8, 36, 8, 0x02},  {9, 35, 10, 0x02},
      {10, 34, 12, 0x02},  {11, 33, 14, 0x02}, {12, 32, 16, 0x02}, {13, 30, 20, 0x02},
      {14, 28, 24, 0x02},  {15, 26, 28, 0x02}, {16, 24, 32, 0x02},
      {17, 38, 4, 0x06},   {18, 37, 6, 0x06},  // the trunk and its foot, brown
      {20, 7, 67, 0x03},   {21, 16, 39, 0x05}, {22, 14, 51, 0x0F},
  };
  for (const auto& span : spans) {
    const auto cells = cells_of(dump.row(span.row));
    for (int col = span.first_col; col < span.first_col + span.length; ++col)
      EXPECT_EQ(dump.attribute(span.row, col), span.attr) << "row " << span.row << " col " << col;
    // Nothing beside the span but blanks of the cleared screen.
    for (const int col : {span.first_col - 1, span.first_col + span.length}) {
      EXPECT_EQ(cells[static_cast<std::size_t>(col - 1)], " ") << "row " << span.row << " col " << col;
      EXPECT_EQ(dump.attribute(span.row, col), 0x07) << "row " << span.row << " col " << col;
    }
  }
  // The two blanks of the last title are part of it, in its colour.
  const auto title = cells_of(dump.row(16));
  EXPECT_EQ(title[39] + title[40], "  ");
  EXPECT_EQ(dump.attribute(16, 40), 0x02);
  EXPECT_EQ(dump.attribute(16, 41), 0x02);
}

}  // namespace
