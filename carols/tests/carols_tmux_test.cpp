// carols in a real terminal: the program runs in a detached tmux session of
// 80 x 25 with the sound off; the screen is read back with capture-pane,
// with and without its colours, and keys are sent with send-keys.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "carols/tests/scene_golden.h"
#include "tests/support/command_run.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

using orrery::testing::run_command;

// The adapter's sixteen colours, for naming the colour a terminal was told.
constexpr int cga_palette[16][3] = {
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
};

// The adapter colour nearest to a colour given as red, green and blue.
int nearest_cga(int red, int green, int blue) {
  int best = 0;
  long best_distance = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = red - cga_palette[i][0], dg = green - cga_palette[i][1], db = blue - cga_palette[i][2];
    const long distance = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

// An ANSI colour 0-15 as the adapter colour it stands for: ANSI puts red at
// 1 and blue at 4, the adapter the other way round.
int cga_of_ansi(int ansi) { return (ansi & 8) | ((ansi & 1) << 2) | (ansi & 2) | ((ansi & 4) >> 2); }

// A colour of the 256-colour palette as the adapter colour nearest to it.
int cga_of_256(int index) {
  if (index < 16) return cga_of_ansi(index);
  if (index >= 232) {
    const int grey = 8 + 10 * (index - 232);
    return nearest_cga(grey, grey, grey);
  }
  constexpr int levels[6] = {0, 95, 135, 175, 215, 255};
  const int n = index - 16;
  return nearest_cga(levels[n / 36], levels[n / 6 % 6], levels[n % 6]);
}

// One cell of the pane as capture-pane -e shows it: the character, its
// foreground as the nearest adapter colour (-1 for the terminal's default),
// and whether it blinks.
struct StyledCell {
  std::string glyph;
  int foreground = -1;
  bool blink = false;
};

// Reads the rows of capture-pane -e output into cells, following the SGR
// sequences that tmux writes: 16, 256 and 24-bit foregrounds.
std::vector<std::vector<StyledCell>> styled_rows(const std::string& text) {
  std::vector<std::vector<StyledCell>> rows(1);
  int foreground = -1;
  bool blink = false;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\n') {
      rows.emplace_back();
      ++i;
    } else if (text[i] == '\x1b' && i + 1 < text.size() && text[i + 1] == '[') {
      const std::size_t end = text.find_first_of("ABCDEFGHJKSTfmhl", i + 2);
      if (end == std::string::npos) break;
      if (text[end] == 'm') {
        std::vector<int> params;
        std::stringstream list(text.substr(i + 2, end - i - 2));
        for (std::string p; std::getline(list, p, ';');) params.push_back(p.empty() ? 0 : std::stoi(p));
        if (params.empty()) params.push_back(0);
        for (std::size_t k = 0; k < params.size(); ++k) {
          const int p = params[k];
          const bool extended = p == 38 || p == 48;
          if (p == 0) {
            foreground = -1;
            blink = false;
          } else if (p == 5) {
            blink = true;
          } else if (p == 25) {
            blink = false;
          } else if (p >= 30 && p <= 37) {
            foreground = cga_of_ansi(p - 30);
          } else if (p >= 90 && p <= 97) {
            foreground = cga_of_ansi(p - 90 + 8);
          } else if (p == 39) {
            foreground = -1;
          } else if (extended && k + 2 < params.size() && params[k + 1] == 5) {
            if (p == 38) foreground = cga_of_256(params[k + 2]);
            k += 2;
          } else if (extended && k + 4 < params.size() && params[k + 1] == 2) {
            if (p == 38) foreground = nearest_cga(params[k + 2], params[k + 3], params[k + 4]);
            k += 4;
          }
        }
      }
      i = end + 1;
    } else {
      const auto lead = static_cast<unsigned char>(text[i]);
      const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
      rows.back().push_back({text.substr(i, length), foreground, blink});
      i += length;
    }
  }
  return rows;
}

// The adapter colours the scene uses.
constexpr int green = 2, cyan = 3, red = 4, magenta = 5, brown = 6, light_blue = 9, yellow = 14, bright_white = 15;

// A tmux server of its own running carols in its one pane, with a menu
// program of the test's own.
class CarolsPane : public orrery::testing::TmuxPane {
 public:
  CarolsPane() : TmuxPane("carols") {
    // The menu program says it has started and stays, so that the pane
    // still shows it when the test looks.
    const fs::path menu = folder() / "menu";
    std::ofstream(menu) << "#!/bin/sh\necho the menu program has started\nexec sleep 60\n";
    fs::permissions(menu, fs::perms::owner_all);
    start({"-c", folder().string(), "-e", "LANG=C.UTF-8", "-e", "ORRERY_DISPLAY=terminal", "-e", "ORRERY_SOUND=off",
           "-e", "ORRERY_MENU=" + menu.string(), CAROLS_PATH});
  }

  void key(const std::string& name) const { keys({name}); }

  // Polls until the test holds, for up to about ten seconds.
  bool wait_for(const std::function<bool()>& holds) const { return orrery::testing::eventually(holds); }
};

// The screen rows 10 to 16 whose title shows in light blue.
std::vector<int> lit_titles(const CarolsPane& pane) {
  const auto rows = styled_rows(pane.styled_screen());
  std::vector<int> lit;
  for (int row = 10; row <= 16; ++row) {
    const auto& cells = rows.at(static_cast<std::size_t>(row - 1));
    if (cells.size() >= 40 && cells[39].foreground == light_blue) lit.push_back(row);
  }
  return lit;
}

class CarolsUnderTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run_command({"tmux", "-V"}).status != 0) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(pane.ok());
    ASSERT_TRUE(pane.wait_for_text("Press space to toggle sound")) << pane.screen();
  }
  CarolsPane pane;
};

TEST_F(CarolsUnderTmux, TheSceneLinesUpInItsColoursAndTheStarBlinks) {
  // Box characters one column each: every row as in the dumps.
  std::string shown = pane.screen();
  while (!shown.empty() && shown.back() == '\n') shown.pop_back();
  EXPECT_EQ(shown, std::string(carols_test::golden_scene).substr(0, std::string(carols_test::golden_scene).size() - 1));

  const auto rows = styled_rows(pane.styled_screen());
  ASSERT_GE(rows.size(), 24u);
  const auto cell = [&](int row, int col) -> const StyledCell& {
    return rows.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(col - 1));
  };
  const struct {
    int row;
    int col;
    int foreground;
    const char* what;
  } cells[] = {
      {1, 1, green, "the lattice"},       {2, 40, red, "the band"},
      {12, 3, red, "a side"},             {12, 79, green, "a side"},
      {4, 39, yellow, "the star"}, {8, 40, green, "a branch"},
      {17, 40, brown, "the trunk"},      {20, 7, cyan, "the greeting"},
      {21, 16, magenta, "the credit"},    {22, 14, bright_white, "the help line"},
  };
  for (const auto& c : cells) EXPECT_EQ(cell(c.row, c.col).foreground, c.foreground) << c.what;
  EXPECT_TRUE(cell(4, 39).blink && cell(4, 40).blink) << "the star blinks";
  EXPECT_FALSE(cell(5, 39).blink);
  // The first title is lit while its carol plays.
  EXPECT_TRUE(pane.wait_for([&] { return lit_titles(pane) == std::vector<int>{10}; }));
}

TEST_F(CarolsUnderTmux, SpaceSilencesTheCarolsAndEscLeavesForTheMenu) {
  ASSERT_TRUE(pane.wait_for([&] { return lit_titles(pane) == std::vector<int>{10}; }));
  // Sound on, carol 2 would light after 38 s; with the sound off the next
  // title lights as soon as carol 1's first string and one pause are over.
  pane.key("Space");
  EXPECT_TRUE(pane.wait_for([&] { return lit_titles(pane) == std::vector<int>{11}; })) << pane.screen();
  pane.key("Escape");
  EXPECT_TRUE(pane.wait_for_text("the menu program has started")) << pane.screen();
}

}  // namespace
