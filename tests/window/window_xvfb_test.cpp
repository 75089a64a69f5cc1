// The window back end end to end, in real SDL windows on an Xvfb server of
// the test's own: screens read back with ImageMagick's import and compared
// pixel for pixel after unscaling with what the frame and the font say; keys
// sent with xdotool; the ways a run ends; the choice of "auto".
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/captured_picture.h"
#include "tests/support/command_run.h"
#include "tests/support/dump_picture.h"
#include "tests/support/script_run.h"
#include "tests/support/x_client.h"
#include "tests/support/x_server.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The adapter's colours as a monitor shows them, written out here so that
// a wrong entry in the back end's table shows up.
constexpr std::uint32_t palette[16] = {0x000000, 0x0000AA, 0x00AA00, 0x00AAAA, 0xAA0000, 0xAA00AA, 0xAA5500, 0xAAAAAA,
                                       0x555555, 0x5555FF, 0x55FF55, 0x55FFFF, 0xFF5555, 0xFF55FF, 0xFFFF55, 0xFFFFFF};

using orrery::testing::Capture;
using orrery::testing::eventually;
using orrery::testing::file_text;
using orrery::testing::parse_ppm;
using orrery::testing::process_ended;
using orrery::testing::read_png;
using orrery::testing::tool_present;
using orrery::testing::ToolRun;
using orrery::testing::WindowManager;
using orrery::testing::Xvfb;
using Program = orrery::testing::WindowProgram;

using orrery::testing::paint_cell;
using orrery::testing::Picture;
using orrery::testing::picture_of;

// Compares a capture of the whole window with the picture: the largest
// whole scale that fits, centred, every pixel of each scaled block the
// picture's colour, and the bars around it in the border colour. "" when
// they match, else the first difference. At 4:3 the 400 rows fill 480 at
// each scale: picture row y from window row y * height / 400 (rounded down)
// to the next one's.
std::string compare(const Capture& capture, const Picture& picture, int border, bool four_by_three = false) {
  const int rows_per_scale = four_by_three ? 480 : 400;
  const int scale = std::max(1, std::min(capture.width / 640, capture.height / rows_per_scale));
  const int height = rows_per_scale * scale;
  const int left = (capture.width - 640 * scale) / 2;
  const int top = (capture.height - height) / 2;
  for (int y = 0; y < capture.height; ++y) {
    for (int x = 0; x < capture.width; ++x) {
      const int px = x - left;
      const int py = y - top;
      const bool inside = px >= 0 && py >= 0 && px < 640 * scale && py < height;
      const int row = inside ? (four_by_three ? (400 * (py + 1) + height - 1) / height - 1 : py / scale) : 0;
      const int want = inside ? picture[static_cast<std::size_t>(row * 640 + px / scale)] : border;
      if (capture.at(x, y) != palette[want]) {
        std::ostringstream text;
        text << "window pixel " << x << "," << y << " (picture " << px / scale << "," << row << " at scale "
             << scale << "): " << std::hex << capture.at(x, y) << ", want " << palette[want];
        return text.str();
      }
    }
  }
  return "";
}

// The probe's graphics frame (--mode1) as the window shows it.
Picture probe_graphics_picture() {
  Picture picture(640 * 400, 0);
  constexpr std::uint8_t colours[4] = {0, 11, 13, 15};  // black, bright cyan, magenta, white
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const int gx = x / 2;
      const int gy = y / 2;
      picture[static_cast<std::size_t>(y * 640 + x)] = colours[(gx / 3 + gy / 5 + (gx == gy ? 1 : 0)) % 4];
    }
  }
  return picture;
}

class WindowUnderXvfb : public ::testing::Test {
 public:
  void SetUp() override {
    for (const char* tool : {"Xvfb", "xdotool", "import"}) {
      ASSERT_TRUE(tool_present(tool)) << tool << " is needed for the window tests (tools/setup installs it)";
    }
    ASSERT_FALSE(server.display().empty()) << "Xvfb did not start";
  }

  std::unique_ptr<Program> start(const std::string& path, const std::vector<std::string>& args = {},
                                 std::map<std::string, std::string> env = {}) {
    env["DISPLAY"] = server.display();
    return std::make_unique<Program>(path, args, std::move(env));
  }

  ToolRun tool(const std::vector<std::string>& args) const { return orrery::testing::run_on_display(args, server.display()); }

  // The windows of a process, by the process id that SDL gives them.
  std::vector<std::string> windows_of(pid_t pid) const {
    std::vector<std::string> ids;
    std::istringstream lines(tool({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}).output);
    for (std::string id; std::getline(lines, id);) ids.push_back(id);
    return ids;
  }

  std::string window_of(pid_t pid) const {
    std::string id;
    eventually([&] {
      const auto ids = windows_of(pid);
      if (ids.size() == 1) id = ids.front();
      return !id.empty();
    });
    return id;
  }

  std::string title_of(const std::string& window) const {
    std::string name = tool({"xdotool", "getwindowname", window}).output;
    while (!name.empty() && name.back() == '\n') name.pop_back();
    return name;
  }

  // What follows " \u2013 saved " in the window's title once it shows a
  // screenshot's notice: the file's name or path; empty if it never does.
  std::string saved_file_of(const std::string& window) const {
    const std::string notice = " \u2013 saved ";
    std::string title;
    if (!eventually([&] {
          title = title_of(window);
          return title.find(notice) != std::string::npos;
        })) {
      return {};
    }
    return title.substr(title.find(notice) + notice.size());
  }

  // The window's place and size as xwininfo gives them ("-geometry WxH+X+Y").
  std::string geometry_of(const std::string& window) const {
    const std::string text = tool({"xwininfo", "-id", window}).output;
    const auto at = text.find("-geometry");
    return at == std::string::npos ? std::string() : text.substr(at, text.find('\n', at) - at);
  }

  // Esc until the menu is back: a key typed before a program's first list
  // is up may be cleared away with its title screen.
  bool back_to_menu(const std::string& window) const {
    return eventually([&] {
      if (title_of(window) == "Orrery") return true;
      keys(window, {"Escape"});
      return false;
    }, 300ms);
  }

  std::optional<Capture> capture(const std::string& window) const {
    return parse_ppm(tool({"import", "-window", window, "-depth", "8", "ppm:-"}).output);
  }

  // Captures until the window shows the picture (or one of them); the
  // index of the one it showed, or -1 with the last difference.
  int wait_for_picture(const std::string& window, const std::vector<Picture>& pictures, int border, std::string& difference,
                       bool four_by_three = false) const {
    int shown = -1;
    eventually([&] {
      const auto shot = capture(window);
      if (!shot) {
        difference = "no capture";
        return false;
      }
      for (std::size_t i = 0; i < pictures.size(); ++i) {
        const std::string d = compare(*shot, pictures[i], border, four_by_three);
        if (d.empty()) {
          shown = static_cast<int>(i);
          return true;
        }
        if (i == 0) difference = d;
      }
      return false;
    }, 20ms);
    return shown;
  }

  void keys(const std::string& window, const std::vector<std::string>& names) const {
    tool({"xdotool", "windowfocus", "--sync", window});
    std::vector<std::string> args = {"xdotool", "key", "--delay", "30"};
    args.insert(args.end(), names.begin(), names.end());
    tool(args);
  }

  void ask_to_close(const std::string& window) const {
    ASSERT_TRUE(send_close_request(server.display(), std::stoul(window))) << "cannot reach " << server.display();
  }

  Xvfb server;
};

TEST_F(WindowUnderXvfb, BalancersTitleScreenPixelForPixelWithTheCursorBlinking) {
  const auto headless = orrery::testing::run_script(ORRERY_BALANCER, "");
  ASSERT_FALSE(headless.dumps.empty());
  const orrery::testing::Dump& title = headless.dumps.front();
  ASSERT_TRUE(title.cursor_on);
  const std::vector<Picture> pictures = {picture_of(title, true), picture_of(title, false)};

  auto program = start(ORRERY_BALANCER);
  const std::string window = window_of(program->pid());
  ASSERT_FALSE(window.empty()) << "no window came up\n" << program->err();
  EXPECT_EQ(title_of(window), "Orrery \u2013 Ledgerwise");
  // Both phases of the cursor's blink, and nothing else.
  std::string difference;
  bool seen[2] = {false, false};
  for (int attempt = 0; attempt < 100 && !(seen[0] && seen[1]); ++attempt) {
    const int shown = wait_for_picture(window, pictures, 0, difference);
    ASSERT_GE(shown, 0) << difference;
    seen[shown] = true;
  }
  EXPECT_TRUE(seen[0]) << "the cursor was never seen on";
  EXPECT_TRUE(seen[1]) << "the cursor was never seen off";
  EXPECT_FALSE(program->status().has_value()) << program->err();
}

TEST_F(WindowUnderXvfb, GraphicsFrameInTwoByTwoPixelsOfItsFourColoursAtEveryWindowSize) {
  const Picture picture = probe_graphics_picture();
  auto probe = start(ORRERY_WINDOW_PROBE, {"--mode1"});
  const std::string window = window_of(probe->pid());
  ASSERT_FALSE(window.empty()) << probe->err();
  std::string difference;
  EXPECT_EQ(wait_for_picture(window, {picture}, 0, difference), 0) << difference;
  // Made smaller than twice the picture: scale 1, in the middle.
  tool({"xdotool", "windowsize", window, "1000", "700"});
  EXPECT_TRUE(eventually([&] {
    const auto shot = capture(window);
    return shot && shot->width == 1000 && shot->height == 700;
  })) << "the window did not take the new size";
  EXPECT_EQ(wait_for_picture(window, {picture}, 0, difference), 0) << "after a resize: " << difference;
}

TEST_F(WindowUnderXvfb, KeysArriveWithTheirCodesScanCodesAndShiftState) {
  auto probe = start(ORRERY_WINDOW_PROBE);
  const std::string window = window_of(probe->pid());
  ASSERT_FALSE(window.empty()) << probe->err();
  keys(window, {"Up", "Down", "Left", "Right", "Insert", "BackSpace", "Escape", "Return", "Tab", "space", "a",
                "shift+a", "ctrl+a", "alt+x", "F1", "shift+F2"});
  // E acute, which the US keyboard lacks: on a key of its own.
  ASSERT_TRUE(add_key_symbol(server.display(), "eacute"));
  keys(window, {"eacute"});
  const std::string want =
      "key 0 72 scan 72 shift 0\n"
      "key 0 80 scan 80 shift 0\n"
      "key 0 75 scan 75 shift 0\n"
      "key 0 77 scan 77 shift 0\n"
      "key 0 82 scan 82 shift 0\n"
      "key 8 scan 14 shift 0\n"
      "key 27 scan 1 shift 0\n"
      "key 13 scan 28 shift 0\n"
      "key 9 scan 15 shift 0\n"
      "key 32 scan 57 shift 0\n"
      "key 97 scan 30 shift 0\n"
      "key 65 scan 30 shift 1\n"
      "key 1 scan 30 shift 4\n"
      "key 0 45 scan 45 shift 8\n"
      "key 0 59 scan 59 shift 0\n"
      "key 0 85 scan 60 shift 1\n"
      "key 130 scan 0 shift 0\n";
  EXPECT_TRUE(eventually([&] { return probe->out().size() >= want.size(); })) << probe->out();
  EXPECT_EQ(probe->out(), want);
  keys(window, {"F10"});
  EXPECT_EQ(probe->wait_for_end(), 0) << probe->err();
}

// A way of ending a run from outside, and the status the run ends with.
struct EndWay {
  const char* how;
  std::function<void(WindowUnderXvfb&, Program&, const std::string&)> end;
  int status;
};
const EndWay close_button{"the close button",
                          [](WindowUnderXvfb& t, Program&, const std::string& w) { t.ask_to_close(w); }, 0};
const EndWay ctrl_c_in_window{"Ctrl-C in the window",
                              [](WindowUnderXvfb& t, Program&, const std::string& w) { t.keys(w, {"ctrl+c"}); }, 130};
const EndWay sigterm{"SIGTERM", [](WindowUnderXvfb&, Program& p, const std::string&) { kill(p.pid(), SIGTERM); }, 143};
const EndWay sighup{"SIGHUP", [](WindowUnderXvfb&, Program& p, const std::string&) { kill(p.pid(), SIGHUP); }, 129};

TEST_F(WindowUnderXvfb, ClosingTheWindowOrCtrlCOrASignalEndsTheRun) {
  for (const EndWay& c : {close_button, ctrl_c_in_window, sigterm, sighup}) {
    auto probe = start(ORRERY_WINDOW_PROBE);
    const std::string window = window_of(probe->pid());
    ASSERT_FALSE(window.empty()) << c.how << ": " << windows_of(probe->pid()).size() << " windows, status "
                                 << probe->status().value_or(-1) << "\n" << probe->err();
    c.end(*this, *probe, window);
    EXPECT_EQ(probe->wait_for_end(), c.status) << c.how << "\n" << probe->err();
    EXPECT_EQ(probe->err(), "") << c.how;
  }
}

// A child of parent running the named program, or 0.
pid_t child_named(pid_t parent, const std::string& name) {
  std::error_code error;
  for (const auto& entry : fs::directory_iterator("/proc", error)) {
    std::ifstream stat(entry.path() / "stat");
    std::string pid, comm, state;
    pid_t ppid = 0;
    if (stat >> pid >> comm >> state >> ppid && ppid == parent && comm == "(" + name + ")") return std::stoi(pid);
  }
  return 0;
}

TEST_F(WindowUnderXvfb, ASignalOrCtrlCEndsAPrinterWaitAtOnceWithTheTerminalsStatus) {
  for (const EndWay& c : {sigterm, ctrl_c_in_window}) {
    // A printer command that never reads its job and outlives the
    // printer's time (10 s): only the end asked for can end the wait
    // before then.
    auto balancer = start(ORRERY_BALANCER, {}, {{"ORRERY_PRINTER", "|sleep 30"}});
    const std::string window = window_of(balancer->pid());
    ASSERT_FALSE(window.empty()) << c.how << "\n" << balancer->err();
    // Past the title, a statement of 1000.00 with no deposits or checks
    // and a checkbook that agrees, through the summary to the final menu,
    // then its first choice (the printout) with the printer on. Each entry
    // half a second after the one before, as a person types.
    const std::vector<std::vector<std::string>> entries = {
        {"Return"},
        {"3", "slash", "3", "1", "slash", "8", "8", "Return"},
        {"1", "0", "0", "0", "period", "0", "0", "Return"},
        {"Return"},
        {"Return"},
        {"1", "0", "0", "0", "period", "0", "0", "Return"},
        {"Return", "Return", "Return"},
        {"Return", "space"},
    };
    for (const auto& entry : entries) {
      keys(window, entry);
      std::this_thread::sleep_for(500ms);
    }
    pid_t command = 0;
    ASSERT_TRUE(eventually([&] {
      command = child_named(balancer->pid(), "sleep");
      return command > 0;
    })) << c.how << ": the printer command did not start\n" << balancer->err();
    std::this_thread::sleep_for(1s);
    const auto asked = std::chrono::steady_clock::now();
    c.end(*this, *balancer, window);
    EXPECT_EQ(balancer->wait_for_end(), c.status) << c.how << "\n" << balancer->err();
    EXPECT_LT(std::chrono::steady_clock::now() - asked, 5s) << c.how << ": the wait ran on to the printer's time";
    EXPECT_TRUE(eventually([&] { return process_ended(command); })) << c.how << ": the printer command is still running";
  }
}

TEST_F(WindowUnderXvfb, ScreenshotKeySavesTheUnscaledScreenAndSaysWhere) {
  auto probe = start(ORRERY_WINDOW_PROBE);
  const std::string window = window_of(probe->pid());
  ASSERT_FALSE(window.empty()) << probe->err();
  keys(window, {"F12"});
  const std::string name = saved_file_of(window);
  ASSERT_FALSE(name.empty()) << title_of(window);
  EXPECT_TRUE(name.starts_with("orrery_window_probe-") && name.ends_with(".png")) << name;
  const auto shot = read_png((probe->folder() / name).string());
  ASSERT_TRUE(shot.has_value()) << "cannot read " << name;
  EXPECT_EQ(shot->width, 640);
  EXPECT_EQ(shot->height, 400);
  // The title bar of the probe: white on blue, the O of "Orrery" in its first cell.
  Picture cell(640 * 400, 0);
  paint_cell(cell, 1, 1, 80, 'O', 0x1F);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(shot->at(x, y), palette[cell[static_cast<std::size_t>(y * 640 + x)]]) << "pixel " << x << "," << y;
    }
  }
  EXPECT_TRUE(eventually([&] { return title_of(window) == "orrery_window_probe"; })) << "the title comes back";
  keys(window, {"F10"});
  EXPECT_EQ(probe->wait_for_end(), 0);
  EXPECT_EQ(probe->out(), "key 0 68 scan 68 shift 0\n") << "F12 is not a key of the program";
}

// Run in the disk's folder, which is no place for the reader's files, a
// screenshot goes to the home folder's Pictures, or the home folder when it
// has none; the title names the file with its folder.
TEST_F(WindowUnderXvfb, ScreenshotsTakenInTheDisksFolderGoWhereTheReaderFindsThem) {
  for (const bool pictures : {true, false}) {
    std::string pattern = (fs::temp_directory_path() / "orrery-home-XXXXXX").string();
    const fs::path home = fs::canonical(mkdtemp(pattern.data()));
    if (pictures) fs::create_directory(home / "Pictures");
    const fs::path expected_folder = pictures ? home / "Pictures" : home;
    auto probe = start(ORRERY_WINDOW_PROBE, {}, {{"ORRERY_DISK", "."}, {"HOME", home.string()}});
    const std::string window = window_of(probe->pid());
    ASSERT_FALSE(window.empty()) << probe->err();
    keys(window, {"F12"});
    const std::string path = saved_file_of(window);
    EXPECT_FALSE(path.empty()) << title_of(window);
    EXPECT_EQ(fs::path(path).parent_path(), expected_folder) << path;
    EXPECT_TRUE(fs::path(path).filename().string().starts_with("orrery_window_probe-")) << path;
    EXPECT_TRUE(read_png(path).has_value()) << "cannot read " << path;
    for (const auto& entry : fs::directory_iterator(probe->folder())) {
      EXPECT_NE(entry.path().extension(), ".png") << "a screenshot in the disk's folder: " << entry.path();
    }
    keys(window, {"F10"});
    EXPECT_EQ(probe->wait_for_end(), 0);
    fs::remove_all(home);
  }
}

TEST_F(WindowUnderXvfb, AFailureShowsItsMessageInTheWindowAndOnStandardError) {
  auto matcher = start(ORRERY_MATCHER, {}, {{"ORRERY_DISK", "/nonexistent"}});
  const std::string window = window_of(matcher->pid());
  ASSERT_FALSE(window.empty()) << matcher->err();
  keys(window, {"Return"});  // past the title screen, to the quiz catalogue
  std::string title;
  EXPECT_TRUE(eventually([&] {
    title = title_of(window);
    return title.starts_with("Orrery \u2013 Geodrill \u2013 cannot open UTILITY.DAT");
  })) << title;
  const auto shot = capture(window);
  ASSERT_TRUE(shot.has_value());
  const int scale = std::min(shot->width / 640, shot->height / 400);
  const int left = (shot->width - 640 * scale) / 2;
  const int top = (shot->height - 400 * scale) / 2;
  // The middle of the notice's blank first row: red.
  EXPECT_EQ(shot->at(left + 320 * scale, top + (11 * 16 + 8) * scale), palette[4]);
  keys(window, {"space"});
  EXPECT_EQ(matcher->wait_for_end(), 1);
  // The same message on standard error as in the window.
  EXPECT_EQ(matcher->err(), "matcher: " + title.substr(std::string("Orrery \u2013 Geodrill \u2013 ").size()) + "\n");
}

TEST_F(WindowUnderXvfb, StartingAnotherProgramLeavesNoWindowBehind) {
  // matcher leaves from its quiz list with Esc and starts the menu: here
  // the probe, which takes over the process and opens a window of its own.
  auto matcher = start(ORRERY_MATCHER, {}, {{"ORRERY_MENU", ORRERY_WINDOW_PROBE}});
  const std::string window = window_of(matcher->pid());
  ASSERT_FALSE(window.empty()) << matcher->err();
  keys(window, {"Return"});
  // Esc until the quiz list takes it: a key typed before the list is up
  // may be cleared away with the title screen.
  // The X server may give the new window the old one's number: the titles
  // tell them apart.
  std::vector<std::string> ids;
  EXPECT_TRUE(eventually([&] {
    ids = windows_of(matcher->pid());
    const bool handed_over = ids.size() == 1 && title_of(ids.front()) == "orrery_window_probe";
    if (!handed_over && ids.size() == 1) keys(ids.front(), {"Escape"});
    return handed_over;
  }, 300ms)) << ids.size() << " windows";
  if (ids.size() == 1) keys(ids.front(), {"F10"});
  EXPECT_EQ(matcher->wait_for_end(), 0) << matcher->err();
}

// The orrery command holds every program: the menu hands over to matcher and
// matcher back to the menu in one window, named after the program shown.
TEST_F(WindowUnderXvfb, TheOrreryCommandKeepsOneWindowFromProgramToProgram) {
  auto orrery = start(ORRERY_COMMAND);
  const std::string window = window_of(orrery->pid());
  ASSERT_FALSE(window.empty()) << orrery->err();
  keys(window, {"m", "Return"});
  EXPECT_TRUE(eventually([&] { return title_of(window) == "Orrery \u2013 Geodrill"; })) << title_of(window);
  EXPECT_TRUE(back_to_menu(window)) << title_of(window);
  EXPECT_EQ(windows_of(orrery->pid()), std::vector<std::string>{window});
  keys(window, {"Escape"});
  EXPECT_EQ(orrery->wait_for_end(), 0) << orrery->err();
}

// Under a window manager the one window keeps what the reader made of it,
// full screen or not, its size and its place, from the menu into a program
// and back.
TEST_F(WindowUnderXvfb, TheOneWindowKeepsFullScreenSizeAndPlaceFromProgramToProgram) {
  if (!tool_present("openbox")) GTEST_SKIP() << "openbox is needed for this test (tools/setup installs it)";
  const WindowManager manager(server.display());
  ASSERT_TRUE(manager.ready()) << "openbox did not start";
  auto orrery = start(ORRERY_COMMAND);
  // A window manager that is still starting on a loaded machine may be slow
  // to map the first window: it is given longer than a window alone.
  std::string window;
  for (int attempt = 0; attempt < 3 && window.empty(); ++attempt) window = window_of(orrery->pid());
  ASSERT_FALSE(window.empty()) << orrery->err() << "\nits windows, mapped or not: "
                               << tool({"xdotool", "search", "--pid", std::to_string(orrery->pid())}).output;
  ASSERT_TRUE(eventually([&] { return title_of(window) == "Orrery"; })) << title_of(window);
  const auto full_screen = [&] {
    return tool({"xprop", "-id", window, "_NET_WM_STATE"}).output.find("_NET_WM_STATE_FULLSCREEN") != std::string::npos;
  };
  const auto geometry = [&] { return geometry_of(window); };
  // Each state as the menu had it, then in matcher, then in the menu again.
  const auto keeps = [&](const std::string& state) {
    const std::string before = geometry();
    const bool full = full_screen();
    keys(window, {"m", "Return"});
    EXPECT_TRUE(eventually([&] { return title_of(window) == "Orrery \u2013 Geodrill"; })) << state << ": " << title_of(window);
    EXPECT_EQ(windows_of(orrery->pid()), std::vector<std::string>{window}) << state;
    EXPECT_EQ(full_screen(), full) << state << ", in matcher";
    EXPECT_EQ(geometry(), before) << state << ", in matcher";
    EXPECT_TRUE(back_to_menu(window)) << state << ": " << title_of(window);
    EXPECT_EQ(windows_of(orrery->pid()), std::vector<std::string>{window}) << state;
    EXPECT_EQ(full_screen(), full) << state << ", back in the menu";
    EXPECT_EQ(geometry(), before) << state << ", back in the menu";
  };
  tool({"xdotool", "windowmove", "--sync", window, "40", "30"});
  keeps("moved");
  keys(window, {"alt+Return"});
  ASSERT_TRUE(eventually(full_screen)) << "Alt+Enter did not make it full screen";
  keeps("full screen");
  keys(window, {"alt+Return"});
  ASSERT_TRUE(eventually([&] { return !full_screen(); })) << "Alt+Enter did not bring the window back";
  keeps("back from full screen");
  keys(window, {"Escape"});
  EXPECT_EQ(orrery->wait_for_end(), 0) << orrery->err();
}

// The speaker's sound beside the window: carols plays through SDL's disk
// driver (which writes the samples to a file, paced like a device), and its
// trapped keys, Space and Esc, reach it from the window.
TEST_F(WindowUnderXvfb, CarolsSoundsAndTakesItsTrappedKeysInAWindow) {
  const fs::path samples = fs::temp_directory_path() / ("orrery-window-audio-" + std::to_string(getpid()) + ".raw");
  // Leaving carols starts the menu: here a command that ends at once, not
  // the menu beside it in the build.
  auto carols = start(ORRERY_CAROLS, {},
                      {{"ORRERY_SOUND", "auto"}, {"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", samples.string()},
                       {"ORRERY_MENU", "true"}});
  const std::string window = window_of(carols->pid());
  ASSERT_FALSE(window.empty()) << carols->err();
  const auto sounded = [&] {
    const std::string data = file_text(samples);
    return data.find_first_not_of('\0') != std::string::npos;
  };
  EXPECT_TRUE(eventually(sounded)) << "no sound reached the device";
  keys(window, {"space"});  // the music off
  keys(window, {"Escape"});
  EXPECT_EQ(carols->wait_for_end(), 0) << carols->err();
  EXPECT_TRUE(windows_of(carols->pid()).empty());
  std::error_code ignored;
  fs::remove(samples, ignored);
}

TEST_F(WindowUnderXvfb, AutoTakesTheWindowWithoutATerminalAndSaysWhenThereIsNeither) {
  {
    auto balancer = start(ORRERY_BALANCER, {}, {{"ORRERY_DISPLAY", "auto"}});
    const std::string window = window_of(balancer->pid());
    EXPECT_FALSE(window.empty()) << "no window with a display named\n" << balancer->err();
    if (!window.empty()) ask_to_close(window);
    EXPECT_EQ(balancer->wait_for_end(), 0) << balancer->err();
  }
  for (const char* display : {"auto", ""}) {
    Program balancer(ORRERY_BALANCER, {}, {{"ORRERY_DISPLAY", display}});
    EXPECT_EQ(balancer.wait_for_end(), 2) << display;
    EXPECT_EQ(balancer.err(),
              "balancer: no terminal and no display; run it in a terminal, or set ORRERY_DISPLAY=headless for script mode\n")
        << display;
  }
  Program balancer(ORRERY_BALANCER, {}, {{"ORRERY_DISPLAY", "window"}});
  EXPECT_EQ(balancer.wait_for_end(), 1);
  EXPECT_TRUE(balancer.err().starts_with("balancer: cannot open a window: no display")) << balancer.err();
}

// One application to the desktop, whichever program: the class the desktop
// entry names, and the Orrery icon.
TEST_F(WindowUnderXvfb, TheWindowIsOrreryToTheDesktopWithItsIcon) {
  auto balancer = start(ORRERY_BALANCER);
  const std::string window = window_of(balancer->pid());
  ASSERT_FALSE(window.empty()) << balancer->err();
  const std::string wm_class = tool({"xprop", "-id", window, "WM_CLASS"}).output;
  EXPECT_EQ(wm_class, "WM_CLASS(STRING) = \"orrery\", \"orrery\"\n");
  // Its width and height, then the pixels as ARGB: the icon's blue corner
  // just inside its rounded frame.
  const std::string icon_text =
      tool({"xprop", "-id", window, "-notype", "-f", "_NET_WM_ICON", "32c", " $0+\n", "_NET_WM_ICON"}).output;
  std::istringstream icon(icon_text);
  std::string label;
  std::vector<unsigned long> values;
  icon >> label;
  for (std::string value; std::getline(icon >> std::ws, value, ',');) values.push_back(std::stoul(value));
  ASSERT_EQ(values.size(), 2u + 64u * 64u) << icon_text.substr(0, 200);
  EXPECT_EQ(values[0], 64u);
  EXPECT_EQ(values[1], 64u);
  EXPECT_EQ(values[2 + 8 * 64 + 8] & 0xFFFFFFu, 0x0000AAu);
  ask_to_close(window);
  EXPECT_EQ(balancer->wait_for_end(), 0);
}

// Tools that find windows by name read WM_NAME in one of the types the
// X conventions give it; the desktop's title is _NET_WM_NAME in UTF-8.
TEST_F(WindowUnderXvfb, ToolsFindTheWindowByItsName) {
  auto balancer = start(ORRERY_BALANCER);
  const std::string window = window_of(balancer->pid());
  ASSERT_FALSE(window.empty()) << balancer->err();
  const std::string wm_name = tool({"xprop", "-id", window, "WM_NAME"}).output;
  EXPECT_TRUE(wm_name.starts_with("WM_NAME(STRING) = ") || wm_name.starts_with("WM_NAME(COMPOUND_TEXT) = ")) << wm_name;
  EXPECT_EQ(tool({"xprop", "-id", window, "_NET_WM_NAME"}).output,
            "_NET_WM_NAME(UTF8_STRING) = \"Orrery \u2013 Ledgerwise\"\n");
  for (const std::string name : {"Ledgerwise", "Orrery \u2013 Ledgerwise"}) {
    EXPECT_EQ(tool({"xdotool", "search", "--name", name}).output, window + "\n") << name;
  }
  ask_to_close(window);
  EXPECT_EQ(balancer->wait_for_end(), 0);
}

TEST_F(WindowUnderXvfb, APrintoutSaysInTheTitleWhereItWent) {
  auto probe = start(ORRERY_WINDOW_PROBE, {"--printout"});
  const std::string window = window_of(probe->pid());
  ASSERT_FALSE(window.empty()) << probe->err();
  const std::string notice = "orrery_window_probe \u2013 printout appended to " + (probe->folder() / "lpt1.txt").string();
  std::string title;
  EXPECT_TRUE(eventually([&] {
    title = title_of(window);
    return title == notice;
  })) << title;
  EXPECT_TRUE(eventually([&] { return title_of(window) == "orrery_window_probe"; })) << "the title comes back";
  keys(window, {"F10"});
  EXPECT_EQ(probe->wait_for_end(), 0);
}

// Without a window manager, which full screen needs under X11, Alt+Enter
// makes the window cover the screen and puts it back where it was; the
// picture lies in the middle of each (SDL on its own did not cover the
// screen, and back from it laid the picture out for the screen's size).
TEST_F(WindowUnderXvfb, AltEnterCoversTheScreenAndComesBackWithoutAWindowManager) {
  auto probe = start(ORRERY_WINDOW_PROBE, {"--mode1"});
  const std::string window = window_of(probe->pid());
  ASSERT_FALSE(window.empty()) << probe->err();
  const Picture picture = probe_graphics_picture();
  const auto geometry = [&] { return geometry_of(window); };
  std::string difference;
  ASSERT_EQ(wait_for_picture(window, {picture}, 0, difference), 0) << difference;
  const std::string windowed = geometry();
  for (int round = 1; round <= 2; ++round) {
    keys(window, {"alt+Return"});
    EXPECT_TRUE(eventually([&] { return geometry() == "-geometry 1600x1200+0+0"; })) << "round " << round << ": " << geometry();
    EXPECT_EQ(wait_for_picture(window, {picture}, 0, difference), 0) << "round " << round << ", covering: " << difference;
    keys(window, {"alt+Return"});
    EXPECT_TRUE(eventually([&] { return geometry() == windowed; })) << "round " << round << ": " << geometry();
    EXPECT_EQ(wait_for_picture(window, {picture}, 0, difference), 0) << "round " << round << ", back: " << difference;
  }
  keys(window, {"F10"});
  EXPECT_EQ(probe->wait_for_end(), 0) << probe->err();
  EXPECT_EQ(probe->out(), "key 0 68 scan 68 shift 0\n") << "Alt+Enter is not a key of the program";
}

// The monitor's proportions: rows taller, columns at a whole scale, the
// picture as sharp as ever, also after a resize.
TEST_F(WindowUnderXvfb, FourByThreeShowsTheRowsTallerAndEveryPixelSharp) {
  auto probe = start(ORRERY_WINDOW_PROBE, {"--mode1"}, {{"ORRERY_ASPECT", "4:3"}});
  const std::string window = window_of(probe->pid());
  ASSERT_FALSE(window.empty()) << probe->err();
  const Picture picture = probe_graphics_picture();
  std::string difference;
  EXPECT_EQ(wait_for_picture(window, {picture}, 0, difference, true), 0) << difference;
  const auto shot = capture(window);
  ASSERT_TRUE(shot.has_value());
  // It opens at 4:3 inside its bars of 16 pixels at the scale.
  const int scale = shot->width / (640 + 32);
  EXPECT_EQ((shot->width - 32 * scale) * 3, (shot->height - 32 * scale) * 4) << shot->width << " x " << shot->height;
  tool({"xdotool", "windowsize", window, "1000", "700"});
  EXPECT_TRUE(eventually([&] {
    const auto resized = capture(window);
    return resized && resized->width == 1000 && resized->height == 700;
  })) << "the window did not take the new size";
  EXPECT_EQ(wait_for_picture(window, {picture}, 0, difference, true), 0) << "after a resize: " << difference;
  keys(window, {"F10"});
  EXPECT_EQ(probe->wait_for_end(), 0) << probe->err();
}

}  // namespace
