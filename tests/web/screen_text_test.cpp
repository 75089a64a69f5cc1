// The screen as the page's reader gets it: rows of text from either mode and
// the reverse-video item marked as the selection, not a bar or a blank run.
#include <gtest/gtest.h>

#include <string>

#include "platform/backends/web/screen_text.h"

namespace {

using orrery::Frame;

// Writes text at (row, col) in an attribute.
void put(Frame& frame, int row, int col, const std::string& text, std::uint8_t attr) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    frame.cell(row, col + static_cast<int>(i)) = {static_cast<std::uint8_t>(text[i]), attr};
  }
}

struct Case {
  const char* what;
  int mode;
  std::string text;     // written at column 5 of row 3
  std::uint8_t attr;
  std::string row;      // row 3 as the reader gets it
  int from;
  int to;
};

TEST(ScreenText, RowsAndTheirSelection) {
  const std::string bar(80, ' ');
  const Case cases[] = {
      {"black on cyan: the menu's mark", 0, " BALANCER  Ledgerwise ", 0x30, "     BALANCER  Ledgerwise", 4, 26},
      {"black on grey", 0, "Paris", 0x70, "    Paris", 4, 9},
      {"yellow on blue is no selection", 0, "Paris", 0x1E, "    Paris", -1, -1},
      {"white on black is no selection", 0, "Paris", 0x07, "    Paris", -1, -1},
      {"a reverse run of blanks is no selection", 0, "     ", 0x70, "", -1, -1},
      {"the graphics screen's text, never a selection", 1, "SAMPLE", 0x70, "    SAMPLE", -1, -1},
      {"code page 437 as Unicode, NUL as a blank", 0, std::string("\x82t\xc3\0!", 5), 0x07,
       "    \xc3\xa9t\xe2\x94\x9c !", -1, -1},
  };
  for (const Case& c : cases) {
    Frame frame;
    frame.mode = c.mode;
    frame.width = c.mode == 1 ? 40 : 80;
    put(frame, 3, 5, c.text, c.attr);
    const orrery::ScreenText rows = orrery::screen_text(frame);
    EXPECT_EQ(rows[2].text, c.row) << c.what;
    EXPECT_EQ(rows[2].selected_from, c.from) << c.what;
    EXPECT_EQ(rows[2].selected_to, c.to) << c.what;
    EXPECT_EQ(rows[0], orrery::ScreenTextRow{}) << c.what;
  }
}

TEST(ScreenText, ABarAcrossTheScreenIsNoSelection) {
  Frame frame;
  put(frame, 25, 1, std::string(80, ' '), 0x70);
  put(frame, 25, 30, "Enter starts it", 0x70);
  put(frame, 10, 1, std::string(79, ' '), 0x70);
  put(frame, 10, 2, "almost all", 0x70);
  const orrery::ScreenText rows = orrery::screen_text(frame);
  EXPECT_EQ(rows[24].text, std::string(29, ' ') + "Enter starts it");
  EXPECT_EQ(rows[24].selected_from, -1);
  EXPECT_EQ(rows[9].selected_from, 0);
  EXPECT_EQ(rows[9].selected_to, 79);
}

}  // namespace
