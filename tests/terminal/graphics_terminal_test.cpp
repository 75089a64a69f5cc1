// The graphics screen in real terminals, driven through the graphics probe:
// under tmux (no pictures there) the symbols, with the grid's text readable
// in capture-pane; in xterm as a VT340 under an Xvfb of its own, a
// screenshot whose pixels match the probe's graphics dump in script mode;
// the viewer's pages in xterm and mlterm, on dark and light backgrounds.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/script_run.h"
#include "tests/support/tmux_pane.h"
#include "tests/terminal/viewer_pages.h"

namespace {

namespace fs = std::filesystem;

using orrery::testing::eventually;
using orrery::testing::run_command;
using orrery::testing::TmuxPane;

// Starts a command in the background with extra environment; its pid.
pid_t start(const std::vector<std::string>& args, const std::vector<std::string>& environment) {
  const pid_t pid = fork();
  if (pid == 0) {
    for (const std::string& setting : environment) putenv(const_cast<char*>(setting.c_str()));
    const int null = ::open("/dev/null", O_RDWR);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

bool present(const char* tool) { return run_command({"sh", "-c", std::string("command -v ") + tool}).status == 0; }

// ---- Symbols under tmux -----------------------------------------------------

// The graphics probe in a pane of its own.
class ProbePane : public TmuxPane {
 public:
  explicit ProbePane(const std::string& command, const std::vector<std::string>& environment = {})
      : TmuxPane("graphics") {
    std::vector<std::string> args = {"-e", "LANG=C.UTF-8", "-e", "ORRERY_DISPLAY=terminal", "-e",
                                     "ORRERY_GRAPHICS=auto"};
    for (const std::string& setting : environment) args.insert(args.end(), {"-e", setting});
    args.insert(args.end(), {"-c", folder().string(), command});
    start(args);
  }

  std::string pane_title() const { return tmux({"display-message", "-p", "-t", "0", "#{pane_title}"}).out; }
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool has_block_symbol(const std::string& line) {
  // The block elements U+2580 to U+259F are E2 96 80 to E2 96 9F in UTF-8.
  for (std::size_t i = 0; i + 2 < line.size(); ++i) {
    if (static_cast<unsigned char>(line[i]) == 0xE2 && static_cast<unsigned char>(line[i + 1]) == 0x96) return true;
  }
  return false;
}

TEST(GraphicsUnderTmux, SymbolsShowThePictureAndTheGridsTextAsText) {
  if (!present("tmux")) GTEST_SKIP() << "tmux is not installed";
  ProbePane pane(GRAPHICS_PROBE);
  ASSERT_TRUE(pane.ok());
  std::string last;
  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return s.starts_with("TEXT BEFORE"); }, &last)) << last;

  pane.text("1");
  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return s.starts_with("Hi"); }, &last)) << last;
  auto lines = lines_of(last);
  ASSERT_GE(lines.size(), 3u) << last;
  EXPECT_TRUE(has_block_symbol(lines[0])) << "the boxes beside the text\n" << last;
  EXPECT_TRUE(has_block_symbol(lines[1])) << "the images\n" << last;
  EXPECT_NE(lines[2].find(" ok"), std::string::npos) << last;
  EXPECT_EQ(last.find("TEXT BEFORE"), std::string::npos) << last;

  // A larger window: the picture is drawn again, in its middle.
  pane.tmux({"resize-window", "-t", "0", "-x", "100", "-y", "30"});
  ASSERT_TRUE(pane.wait_for(
      [](const std::string& s) {
        const auto rows = lines_of(s);
        return rows.size() >= 5 && rows[2].starts_with(std::string(10, ' ') + "Hi") && rows[0].empty();
      },
      &last))
      << last;
  EXPECT_TRUE(has_block_symbol(lines_of(last)[3])) << last;
  pane.tmux({"resize-window", "-t", "0", "-x", "80", "-y", "25"});
  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return s.starts_with("Hi"); }, &last)) << last;

  // Too small a window gives the notice; once the window is large enough
  // the picture is back and keys reach the program again.
  pane.tmux({"resize-window", "-t", "0", "-x", "60", "-y", "20"});
  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return s.find("at least 80 x 25") != std::string::npos; },
                            &last))
      << last;
  pane.tmux({"resize-window", "-t", "0", "-x", "80", "-y", "25"});
  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return s.starts_with("Hi"); }, &last)) << last;

  pane.text("s");  // two rows scroll: "ok" comes to the top
  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return s.find(" ok") < s.find('\n'); }, &last)) << last;
  lines = lines_of(last);
  ASSERT_GE(lines.size(), 23u) << last;
  EXPECT_EQ(lines[19].substr(0, 1), "a") << last;
  EXPECT_EQ(lines[22].substr(0, 1), "d") << last;

  pane.text("0");
  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return s.starts_with("BACK"); }, &last)) << last;
  EXPECT_FALSE(has_block_symbol(last)) << "no picture left behind\n" << last;
  EXPECT_EQ(last.find("ok"), std::string::npos) << last;
}

// The colours of the symbols come from the same choice as the text's:
// with ORRERY_COLORS=truecolor the picture's cyan and magenta are the
// adapter's own values, never an indexed colour of the terminal's palette.
TEST(GraphicsUnderTmux, SymbolsTakeTheColourWayOfTheText) {
  if (!present("tmux")) GTEST_SKIP() << "tmux is not installed";
  ProbePane pane(GRAPHICS_PROBE, {"ORRERY_COLORS=truecolor"});
  ASSERT_TRUE(pane.ok());
  std::string last;
  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return s.starts_with("TEXT BEFORE"); }, &last)) << last;
  pane.text("1");
  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return s.starts_with("Hi"); }, &last)) << last;
  const std::string styled = pane.styled_screen();
  EXPECT_NE(styled.find("8;2;85;255;255m"), std::string::npos) << "cyan as its own value\n" << styled;
  EXPECT_NE(styled.find("8;2;255;85;255m"), std::string::npos) << "magenta as its own value\n" << styled;
  EXPECT_FALSE(std::regex_search(styled, std::regex("\x1b\\[([0-9;]*;)?(3[1-7]|4[1-7]|9[0-7]|10[0-7]|[34]8;5;[0-9]+)(;[0-9;]*)?m")))
      << "no colour of the terminal's palette\n" << styled;
  pane.text("q");
}

// tmux takes an application program command as the pane's title: the
// kitty graphics query, which tmux cannot answer, is not sent there.
TEST(GraphicsUnderTmux, ThePanesTitleStaysAsItWas) {
  if (!present("tmux")) GTEST_SKIP() << "tmux is not installed";
  ProbePane pane(GRAPHICS_PROBE);
  ASSERT_TRUE(pane.ok());
  pane.tmux({"set-option", "-t", "0", "remain-on-exit", "on"});
  const std::string title = pane.pane_title();
  std::string last;
  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return s.starts_with("TEXT BEFORE"); }, &last)) << last;
  pane.text("1");
  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return s.starts_with("Hi"); }, &last)) << last;
  EXPECT_EQ(pane.pane_title(), title);
  pane.text("0q");
  ASSERT_TRUE(eventually([&] { return pane.tmux({"display-message", "-p", "-t", "0", "#{pane_dead}"}).out == "1\n"; }));
  EXPECT_EQ(pane.pane_title(), title) << "after the program ended";
}

// In a window larger than the screen the symbols stand in the middle of
// black, as the window back end paints its border.
TEST(GraphicsUnderTmux, TheMarginAroundThePictureIsBlack) {
  if (!present("tmux")) GTEST_SKIP() << "tmux is not installed";
  ProbePane pane(GRAPHICS_PROBE);
  ASSERT_TRUE(pane.ok());
  std::string last;
  ASSERT_TRUE(pane.wait_for([](const std::string& s) { return s.starts_with("TEXT BEFORE"); }, &last)) << last;
  pane.tmux({"resize-window", "-t", "0", "-x", "100", "-y", "30"});
  pane.text("1");
  ASSERT_TRUE(pane.wait_for(
      [](const std::string& s) {
        const auto rows = lines_of(s);
        return rows.size() >= 5 && rows[2].starts_with(std::string(10, ' ') + "Hi");
      },
      &last))
      << last;
  const auto styled = lines_of(pane.tmux({"capture-pane", "-p", "-e", "-N", "-t", "0"}).out);
  ASSERT_GE(styled.size(), 30u);
  EXPECT_TRUE(std::regex_search(styled[0], std::regex("\x1b\\[(48;5;16|40|48;2;0;0;0)m"))) << styled[0];
  for (const std::size_t row : {0u, 1u, 28u, 29u}) {
    EXPECT_TRUE(std::regex_search(styled[row], std::regex("^(\x1b\\[[0-9;]*m)* {100}$")))
        << "row " << row << ": " << styled[row];
  }
  EXPECT_TRUE(std::regex_search(styled[12], std::regex(" {10}(\x1b\\[[0-9;]*m)*$"))) << styled[12];
  pane.text("q");
}

// ---- Sixel in xterm under Xvfb -----------------------------------------------

constexpr int screen_width_px = 800;
constexpr int screen_height_px = 600;

// An X server of its own: Xvfb picks a display number that no other server
// holds and tells it through a pipe once it is ready.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (pipe(fds) != 0) return;
    const pid_t pid = fork();
    if (pid == 0) {
      close(fds[0]);
      const int null = ::open("/dev/null", O_RDWR);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      const std::string fd = std::to_string(fds[1]);
      const std::string screen = std::to_string(screen_width_px) + "x" + std::to_string(screen_height_px) + "x24";
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(), "-nolisten", "tcp",
             static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    std::string number;
    for (;;) {
      pollfd in{fds[0], POLLIN, 0};
      char ch = 0;
      if (poll(&in, 1, 20'000) <= 0 || read(fds[0], &ch, 1) != 1 || ch == '\n') break;
      number += ch;
    }
    close(fds[0]);
    if (number.empty()) {
      stop(pid);
      return;
    }
    pid_ = pid;
    name_ = ":" + number;
  }
  ~VirtualDisplay() { stop(pid_); }
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  bool ok() const { return pid_ > 0; }
  const std::string& name() const { return name_; }

  // The whole screen as RGB bytes.
  std::string screenshot() const {
    return run_command({"import", "-display", name_, "-window", "root", "-depth", "8", "rgb:-"}).out;
  }
  void type(const std::string& keys) const {
    // With no window manager the window under the pointer has the focus.
    run_command({"env", "DISPLAY=" + name_, "xdotool", "mousemove", "100", "100"});
    run_command({"env", "DISPLAY=" + name_, "xdotool", "type", keys});
  }

 private:
  pid_t pid_ = 0;
  std::string name_;
};

struct Pixel {
  int r, g, b;
};

Pixel pixel_at(const std::string& shot, int x, int y) {
  const auto at = static_cast<std::size_t>((y * screen_width_px + x) * 3);
  return {static_cast<unsigned char>(shot[at]), static_cast<unsigned char>(shot[at + 1]),
          static_cast<unsigned char>(shot[at + 2])};
}

// The colour number of a screenshot pixel, or -1.
int colour_of(const Pixel& p) {
  const Pixel colours[] = {{0, 0, 0}, {0x55, 0xFF, 0xFF}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0xFF}};
  for (int c = 0; c < 4; ++c) {
    if (std::abs(p.r - colours[c].r) <= 3 && std::abs(p.g - colours[c].g) <= 3 && std::abs(p.b - colours[c].b) <= 3)
      return c;
  }
  return -1;
}

// The top-left pixel of colour 1 and how many of that colour follow it on
// its row; x is -1 when there is none.
struct PixelRun {
  int x = -1;
  int y = -1;
  int length = 0;
};

PixelRun first_cyan(const std::string& shot) {
  if (shot.size() < static_cast<std::size_t>(screen_width_px * screen_height_px * 3)) return {};
  for (int y = 0; y < screen_height_px; ++y) {
    for (int x = 0; x < screen_width_px; ++x) {
      if (colour_of(pixel_at(shot, x, y)) != 1) continue;
      PixelRun run{x, y, 0};
      while (x + run.length < screen_width_px && colour_of(pixel_at(shot, x + run.length, y)) == 1) ++run.length;
      return run;
    }
  }
  return {};
}

// How many pixels are of the colour number, or with -1 of any colour but black.
int count_colour(const std::string& shot, int colour) {
  int count = 0;
  for (std::size_t at = 0; at + 2 < shot.size(); at += 3) {
    const Pixel p{static_cast<unsigned char>(shot[at]), static_cast<unsigned char>(shot[at + 1]),
                  static_cast<unsigned char>(shot[at + 2])};
    if (colour < 0 ? colour_of(p) != 0 : colour_of(p) == colour) ++count;
  }
  return count;
}

TEST(GraphicsInXterm, SixelScreenshotMatchesTheGraphicsDump) {
  for (const char* tool : {"Xvfb", "xterm", "xdotool", "import"}) {
    if (!present(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  // The frame the probe shows after "1", from script mode.
  const auto expected = orrery::testing::run_script(GRAPHICS_PROBE, "\"1\" snap");
  ASSERT_EQ(expected.exit_status, 0) << expected.stderr_text;
  const auto& frame = expected.dumps.at(0);
  ASSERT_EQ(frame.mode, 1);

  VirtualDisplay display;
  ASSERT_TRUE(display.ok()) << "no X server could start";
  const pid_t xterm =
      start({"xterm", "-display", display.name(), "-ti", "vt340", "-geometry", "80x30+0+0", "-b", "0", "-bw", "0", "-e",
             "env", "ORRERY_DISPLAY=terminal", "ORRERY_GRAPHICS=auto", "LANG=C.UTF-8", GRAPHICS_PROBE},
            {});
  // The probe's first screen is text: more pixels other than black than
  // xterm's cursor alone has (6 x 13 in its usual font).
  ASSERT_TRUE(eventually([&] { return count_colour(display.screenshot(), -1) > 150; })) << "xterm showed nothing";

  display.type("1");
  std::string shot;
  PixelRun cyan;
  // The first of the probe's boxes is cyan, 8 pixels wide from (16, 2).
  ASSERT_TRUE(eventually([&] {
    shot = display.screenshot();
    cyan = first_cyan(shot);
    return cyan.x >= 0 && cyan.length % 8 == 0 && cyan.length > 0;
  })) << "no picture in the screenshot";
  const int scale = cyan.length / 8;
  const int left = cyan.x - 16 * scale;
  const int top = cyan.y - 2 * scale;
  ASSERT_GE(left, 0);
  ASSERT_GE(top, 0);
  ASSERT_LE(left + 320 * scale, screen_width_px);
  ASSERT_LE(top + 200 * scale, screen_height_px);
  int wrong = 0;
  std::string first_wrong;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int want = frame.rows.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x)) - '0';
      const int got = colour_of(pixel_at(shot, left + x * scale, top + y * scale));
      if (got != want && wrong++ == 0) {
        first_wrong = "(" + std::to_string(x) + ", " + std::to_string(y) + "): " + std::to_string(got) + " for " +
                      std::to_string(want);
      }
    }
  }
  EXPECT_EQ(wrong, 0) << "first at " << first_wrong;

  // Back to text: the picture goes, the text comes.
  display.type("0");
  EXPECT_TRUE(eventually([&] {
    shot = display.screenshot();
    return count_colour(shot, 1) == 0 && count_colour(shot, 2) == 0 && count_colour(shot, -1) > 20;
  })) << "the picture stayed after going back to text";
  stop(xterm);
}

// Where a picture of the frame stands in a screenshot: its top-left pixel
// and its scale, and how many frame pixels came out wrong there (the
// fewest of every place tried); wrong is -1 when no place was found.
struct PictureMatch {
  int left = 0;
  int top = 0;
  int scale = 0;
  int wrong = -1;
  std::string first_wrong;
};

int frame_colour(const orrery::testing::Dump& frame, int x, int y) {
  return frame.rows.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x)) - '0';
}

// Counts the frame pixels whose scale x scale pixels on the screen at
// (left, top) are not all of the frame's colour; the first is described.
int wrong_on_screen(const std::string& shot, const orrery::testing::Dump& frame, int left, int top, int scale,
                    std::string* first) {
  int wrong = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      const int want = frame_colour(frame, x, y);
      bool right = true;
      for (int dy = 0; dy < scale && right; ++dy)
        for (int dx = 0; dx < scale && right; ++dx)
          right = colour_of(pixel_at(shot, left + x * scale + dx, top + y * scale + dy)) == want;
      if (right) continue;
      if (wrong++ == 0 && first != nullptr) {
        const Pixel p = pixel_at(shot, left + x * scale, top + y * scale);
        *first = "(" + std::to_string(x) + ", " + std::to_string(y) + ") shows " + std::to_string(p.r) + "," +
                 std::to_string(p.g) + "," + std::to_string(p.b) + " for colour " + std::to_string(want);
      }
    }
  }
  return wrong;
}

// The frame's first pixel of another colour than black begins a run; every
// run of that colour on the screen as long as it at a whole scale is a
// place the picture may stand, and the place where the fewest pixels are
// wrong is the picture's.
PictureMatch find_picture(const std::string& shot, const orrery::testing::Dump& frame) {
  PictureMatch best;
  if (shot.size() < static_cast<std::size_t>(screen_width_px * screen_height_px * 3)) return best;
  int fx = -1;
  int fy = 0;
  for (int y = 0; y < 200 && fx < 0; ++y)
    for (int x = 0; x < 320 && fx < 0; ++x)
      if (frame_colour(frame, x, y) != 0) {
        fx = x;
        fy = y;
      }
  if (fx < 0) return best;
  const int colour = frame_colour(frame, fx, fy);
  int run = 0;
  while (fx + run < 320 && frame_colour(frame, fx + run, fy) == colour) ++run;
  for (int y = 0; y < screen_height_px; ++y) {
    for (int x = 0; x < screen_width_px; ++x) {
      if (colour_of(pixel_at(shot, x, y)) != colour || (x > 0 && colour_of(pixel_at(shot, x - 1, y)) == colour))
        continue;
      int length = 0;
      while (x + length < screen_width_px && colour_of(pixel_at(shot, x + length, y)) == colour) ++length;
      if (length % run != 0) continue;
      const int scale = length / run;
      const int left = x - fx * scale;
      const int top = y - fy * scale;
      if (left < 0 || top < 0 || left + 320 * scale > screen_width_px || top + 200 * scale > screen_height_px) continue;
      std::string first;
      const int wrong = wrong_on_screen(shot, frame, left, top, scale, &first);
      if (best.wrong < 0 || wrong < best.wrong) best = {left, top, scale, wrong, first};
      if (wrong == 0) return best;
    }
  }
  return best;
}

// The viewer's first two pages of the disk's library, in xterm as a VT340
// and in mlterm, each on a dark and on a light background: the terminals
// differ in what they show under an image's unset pixels and in what they
// keep of an earlier image, and each page must come out exactly.
TEST(GraphicsInRealTerminals, TheViewersPagesMatchTheirGraphicsDumps) {
  for (const char* tool : {"Xvfb", "xterm", "mlterm", "xdotool", "import"}) {
    if (!present(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  const auto expected = viewer_pages_in_script_mode();
  ASSERT_EQ(expected.exit_status, 0) << expected.stderr_text;
  ASSERT_GE(expected.dumps.size(), 2u);
  ASSERT_EQ(expected.dumps[0].mode, 1);
  ASSERT_NE(expected.dumps[0].rows, expected.dumps[1].rows) << "two different pages";

  const std::vector<std::string> program = {"env", "ORRERY_DISPLAY=terminal", "ORRERY_GRAPHICS=auto",
                                            "ORRERY_DISK=" ORRERY_SOURCE_DISK, "LANG=C.UTF-8", CLIPVIEW, "SAMPLE"};
  const struct {
    const char* name;
    std::vector<std::string> terminal;
  } terminals[] = {
      {"xterm, dark", {"xterm", "-ti", "vt340", "-geometry", "80x30+0+0", "-b", "0", "-bw", "0", "-bg", "black",
                       "-fg", "white", "-e"}},
      {"xterm, light", {"xterm", "-ti", "vt340", "-geometry", "80x30+0+0", "-b", "0", "-bw", "0", "-bg", "white",
                        "-fg", "black", "-e"}},
      {"mlterm, dark", {"mlterm", "-g", "80x30+0+0", "-O", "none", "-b", "black", "-f", "white", "-e"}},
      {"mlterm, light", {"mlterm", "-g", "80x30+0+0", "-O", "none", "-b", "white", "-f", "black", "-e"}},
  };
  VirtualDisplay display;
  ASSERT_TRUE(display.ok()) << "no X server could start";
  for (const auto& t : terminals) {
    std::vector<std::string> args = t.terminal;
    args.insert(args.end(), program.begin(), program.end());
    const pid_t terminal = start(args, {"DISPLAY=" + display.name()});
    for (std::size_t page = 0; page < 2; ++page) {
      if (page > 0) display.type(" ");
      const auto& frame = expected.dumps[page];
      PictureMatch match;
      // The page is drawn picture by picture: the screen is taken until it
      // matches, and what it showed last is told when it never does.
      eventually([&] {
        match = find_picture(display.screenshot(), frame);
        return match.wrong == 0;
      });
      EXPECT_EQ(match.wrong, 0) << t.name << ", page " << page + 1
                                << (match.wrong < 0 ? ": no place on the screen begins the picture"
                                                    : ": scale " + std::to_string(match.scale) + " at (" +
                                                          std::to_string(match.left) + ", " +
                                                          std::to_string(match.top) + "), first wrong " +
                                                          match.first_wrong);
    }
    stop(terminal);
  }
}

// A window of 24 rows (xterm's default) has the pixels for the picture,
// even where the picture reaches row 25, which text would need.
TEST(GraphicsInXterm, APictureReachingRow25ShowsInAWindowOf24Rows) {
  for (const char* tool : {"Xvfb", "xterm", "xdotool", "import"}) {
    if (!present(tool)) GTEST_SKIP() << tool << " is not installed";
  }
  VirtualDisplay display;
  ASSERT_TRUE(display.ok()) << "no X server could start";
  const pid_t xterm =
      start({"xterm", "-display", display.name(), "-ti", "vt340", "-geometry", "80x24+0+0", "-b", "0", "-bw", "0", "-e",
             "env", "ORRERY_DISPLAY=terminal", "ORRERY_GRAPHICS=auto", "LANG=C.UTF-8", GRAPHICS_PROBE},
            {});
  ASSERT_TRUE(eventually([&] { return count_colour(display.screenshot(), -1) > 150; })) << "xterm showed nothing";
  display.type("1b");
  // The bar is 320 x 8 pixels of magenta, at least.
  EXPECT_TRUE(eventually([&] { return count_colour(display.screenshot(), 2) >= 320 * 8; }))
      << "no picture with its bar over row 25";
  EXPECT_GE(first_cyan(display.screenshot()).x, 0) << "the rest of the picture";
  stop(xterm);
}

}  // namespace
