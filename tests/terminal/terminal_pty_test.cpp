// What the terminal back end writes, byte for byte: the key viewer runs on a
// pseudo-terminal of 80 x 25 whose output is recorded, and the recording is
// searched for the escape sequences of each colour way and cursor shape,
// and for the viewer's pages as kitty pictures.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <utmp.h>
#include <signal.h>
#include <fcntl.h>
#include <grp.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/kitty_image.h"
#include "tests/support/script_run.h"
#include "tests/support/temp_folder.h"
#include "tests/terminal/viewer_pages.h"

namespace {

// In the child: the terminal open to nobody, and the child no longer its
// owner when it was root.
void refuse_reopening_terminal() {
  if (fchmod(STDOUT_FILENO, 0) != 0) _exit(126);
  if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
}

// One run of the key viewer (or another program) on a pseudo-terminal, with
// the environment given (and nothing of the caller's that would change its
// colours).
class RecordedViewer {
 public:
  // program: the key viewer unless another is named; window_px: the
  // window's size in pixels as the pseudo-terminal reports it (0: none).
  // reopen_refused: the program cannot open its terminal again, as when
  // it runs as another user than the terminal's (under su or sudo).
  RecordedViewer(const std::vector<std::string>& options, const std::map<std::string, std::string>& environment,
                 const char* program = ORRERY_KEY_VIEWER, std::pair<int, int> window_px = {0, 0},
                 bool reopen_refused = false) {
    winsize size{};
    size.ws_row = 25;
    size.ws_col = 80;
    size.ws_xpixel = static_cast<unsigned short>(window_px.first);
    size.ws_ypixel = static_cast<unsigned short>(window_px.second);
    int slave = -1;
    if (openpty(&master_, &slave, nullptr, nullptr, &size) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(master_);
      if (login_tty(slave) != 0) _exit(126);
      unsetenv("COLORTERM");
      unsetenv("ORRERY_COLORS");
      setenv("ORRERY_DISPLAY", "terminal", 1);
      setenv("LANG", "C.UTF-8", 1);
      setenv("TERM", "xterm-256color", 1);
      for (const auto& [name, value] : environment) setenv(name.c_str(), value.c_str(), 1);
      std::vector<char*> argv = {const_cast<char*>(program)};
      for (const std::string& option : options) argv.push_back(const_cast<char*>(option.c_str()));
      argv.push_back(nullptr);
      if (reopen_refused) refuse_reopening_terminal();
      execv(argv[0], argv.data());
      _exit(127);
    }
    // Kept for stopping the terminal's output.
    if (reopen_refused) {
      slave_ = slave;
    } else {
      close(slave);
    }
  }
  ~RecordedViewer() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (master_ >= 0) close(master_);
    if (slave_ >= 0) close(slave_);
  }
  RecordedViewer(const RecordedViewer&) = delete;
  RecordedViewer& operator=(const RecordedViewer&) = delete;

  bool started() const { return pid_ > 0 && master_ >= 0; }
  const std::string& output() const { return output_; }

  // Reads until the recording holds text (after position from), the viewer
  // has ended, or ten seconds have passed. Whether the text came.
  bool wait_for(const std::string& text, std::size_t from = 0) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (output_.find(text, from) == std::string::npos) {
      if (std::chrono::steady_clock::now() > give_up || !read_some(100)) return output_.find(text, from) != std::string::npos;
    }
    return true;
  }

  void type(const std::string& bytes) const { (void)!write(master_, bytes.data(), bytes.size()); }

  pid_t pid() const { return pid_; }
  int master() const { return master_; }

  // Whether the terminal is full of what nobody reads: the bytes waiting
  // stay the same for half a second, within ten seconds.
  bool fills_up() const {
    int waiting = -1;
    int same_for = 0;
    for (int step = 0; step < 200 && same_for < 10; ++step) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      int now = 0;
      ioctl(master_, FIONREAD, &now);
      same_for = now == waiting && now > 0 ? same_for + 1 : 0;
      waiting = now;
    }
    return same_for >= 10;
  }

  // Whether the terminal is full and stopped: filled by what nobody reads,
  // then its output suspended (as by XOFF), so that not one more byte goes
  // through. Only with reopen_refused.
  bool full_and_stopped() const { return slave_ >= 0 && fills_up() && tcflow(slave_, TCOOFF) == 0; }

  // The exit status once the program has ended, within the time, without
  // reading anything meanwhile; -1 when it has not ended.
  int status_within(std::chrono::milliseconds time) {
    const auto give_up = std::chrono::steady_clock::now() + time;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) != pid_) {
      if (std::chrono::steady_clock::now() > give_up) return -1;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // Everything written that has not been read yet.
  void read_rest() {
    while (read_some(100)) {
      pollfd input{master_, POLLIN, 0};
      if (poll(&input, 1, 0) <= 0) break;
    }
  }

  // Ends the viewer with F10 (or the key given) and reads everything it
  // writes until it exits; its exit status, -1 when a signal ended it.
  int finish(const std::string& key = "\x1b[21~") {
    type(key);
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < give_up && read_some(100)) {
    }
    int status = 0;
    if (waitpid(pid_, &status, 0) == pid_) ended_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  // False once the viewer's side has closed.
  bool read_some(int timeout_ms) {
    pollfd input{master_, POLLIN, 0};
    if (poll(&input, 1, timeout_ms) <= 0) return true;
    char buffer[4096];
    const ssize_t count = read(master_, buffer, sizeof buffer);
    if (count <= 0) return false;
    output_.append(buffer, static_cast<std::size_t>(count));
    return true;
  }

  pid_t pid_ = -1;
  int master_ = -1;
  int slave_ = -1;
  bool ended_ = false;
  std::string output_;
};

std::string visible(const std::string& bytes) {
  std::string out;
  for (const char c : bytes) {
    if (c == '\x1b') {
      out += "\\e";
    } else if (static_cast<unsigned char>(c) < 0x20) {
      out += "^" + std::string(1, static_cast<char>(c + 64));
    } else {
      out += c;
    }
  }
  return out;
}

struct WayCase {
  std::string name;
  std::map<std::string, std::string> environment;
  // Each digit of the palette row as written: its colour sequence, then the digit.
  std::vector<std::string> cells;
};

TEST(TerminalOutput, EachColourWayWritesTheAdaptersColoursAndNeverThePalette) {
  const std::vector<WayCase> cases = {
      {"COLORTERM=truecolor",
       {{"COLORTERM", "truecolor"}},
       {"\x1b[0;38;2;0;0;0;48;2;0;0;0m0", "\x1b[0;38;2;0;0;170;48;2;0;0;0m1", "\x1b[0;38;2;170;85;0;48;2;0;0;0m6",
        "\x1b[0;38;2;170;170;170;48;2;0;0;0m7", "\x1b[0;38;2;85;85;85;48;2;0;0;0m8",
        "\x1b[0;38;2;255;255;85;48;2;0;0;0mE", "\x1b[0;38;2;255;255;255;48;2;170;85;0m6"}},
      {"COLORTERM=24bit", {{"COLORTERM", "24bit"}}, {"\x1b[0;38;2;170;85;0;48;2;0;0;0m6"}},
      {"ORRERY_COLORS=truecolor", {{"ORRERY_COLORS", "truecolor"}}, {"\x1b[0;38;2;170;85;0;48;2;0;0;0m6"}},
      // Brown is entry 130 (#AF5F00), not a yellow; greys come from the ramp.
      {"a 256-colour terminal",
       {},
       {"\x1b[0;38;5;16;48;5;16m0", "\x1b[0;38;5;19;48;5;16m1", "\x1b[0;38;5;130;48;5;16m6",
        "\x1b[0;38;5;248;48;5;16m7", "\x1b[0;38;5;240;48;5;16m8", "\x1b[0;38;5;227;48;5;16mE",
        "\x1b[0;38;5;231;48;5;130m6"}},
      {"ORRERY_COLORS=256 over COLORTERM", {{"ORRERY_COLORS", "256"}, {"COLORTERM", "truecolor"}},
       {"\x1b[0;38;5;130;48;5;16m6"}},
      // The adapter's order: its blue 1 is the terminal's 4, its brown 6 the terminal's 3.
      {"ORRERY_COLORS=16",
       {{"ORRERY_COLORS", "16"}},
       {"\x1b[0;30;40m0", "\x1b[0;34;40m1", "\x1b[0;33;40m6", "\x1b[0;37;40m7", "\x1b[0;90;40m8", "\x1b[0;93;40mE",
        "\x1b[0;97;43m6"}},
  };
  for (const WayCase& c : cases) {
    RecordedViewer viewer({"--palette"}, c.environment);
    ASSERT_TRUE(viewer.started());
    ASSERT_TRUE(viewer.wait_for("Press keys")) << c.name << "\n" << visible(viewer.output());
    EXPECT_EQ(viewer.finish(), 0) << c.name;
    const std::string& out = viewer.output();
    for (const std::string& cell : c.cells) {
      EXPECT_NE(out.find(cell), std::string::npos) << c.name << ": no " << visible(cell) << " in\n" << visible(out);
    }
    // No palette entry set (OSC 4) and none reset (OSC 104): the user's
    // colours stay as they were.
    EXPECT_EQ(out.find("\x1b]4;"), std::string::npos) << c.name << "\n" << visible(out);
    EXPECT_EQ(out.find("\x1b]104"), std::string::npos) << c.name << "\n" << visible(out);
  }
}

// Runs a command without a shell; its exit status.
int run_quietly(const std::vector<std::string>& args) {
  const pid_t pid = fork();
  if (pid == 0) {
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(TerminalOutput, ATerminalDescriptionWithDirectColourGets24BitColour) {
  // xterm-256color with tmux's Tc flag added, in a terminfo folder of its own.
  const orrery::testing::TempFolder temp;
  const std::string folder = temp.path().string();
  const std::string source = folder + "/tc.src";
  std::ofstream(source) << "orrery-tc|xterm-256color with direct colour,\n\tTc, use=xterm-256color,\n";
  if (run_quietly({"tic", "-x", "-o", folder + "/terminfo", source}) != 0) GTEST_SKIP() << "tic is missing";
  {
    RecordedViewer viewer({"--palette"}, {{"TERM", "orrery-tc"}, {"TERMINFO", folder + "/terminfo"}});
    ASSERT_TRUE(viewer.started());
    ASSERT_TRUE(viewer.wait_for("Press keys")) << visible(viewer.output());
    EXPECT_EQ(viewer.finish(), 0);
    EXPECT_NE(viewer.output().find("\x1b[0;38;2;170;85;0;48;2;0;0;0m6"), std::string::npos) << visible(viewer.output());
  }
}

TEST(TerminalOutput, TheCursorsShapeChangesWhileTheProgramRunsAndTheDefaultComesBack) {
  RecordedViewer viewer({"--shapes"}, {});
  ASSERT_TRUE(viewer.started());
  ASSERT_TRUE(viewer.wait_for("Press keys")) << visible(viewer.output());
  // The first screen's underline goes out with the screen itself.
  ASSERT_TRUE(viewer.wait_for("\x1b[3 q")) << visible(viewer.output());
  const std::size_t before_key = viewer.output().size();
  viewer.type("x");
  ASSERT_TRUE(viewer.wait_for("key 1:", before_key)) << visible(viewer.output());
  EXPECT_TRUE(viewer.wait_for("\x1b[1 q", before_key)) << "a block after the key\n" << visible(viewer.output());
  const std::size_t before_second = viewer.output().size();
  viewer.type("y");
  ASSERT_TRUE(viewer.wait_for("key 2:", before_second)) << visible(viewer.output());
  EXPECT_TRUE(viewer.wait_for("\x1b[3 q", before_second)) << "an underline again\n" << visible(viewer.output());
  const std::size_t running = viewer.output().size();

  EXPECT_EQ(viewer.finish(), 0);
  const std::string& out = viewer.output();
  const std::size_t leaving = out.find("\x1b[?1049l", running);
  ASSERT_NE(leaving, std::string::npos) << visible(out);
  // No shape is set once the program has gone, and the terminal's default
  // (not a steady block) is back.
  const std::string end = out.substr(running);
  EXPECT_NE(end.find("\x1b[0 q"), std::string::npos) << visible(end);
  EXPECT_EQ(end.find("\x1b[2 q"), std::string::npos) << visible(end);
  EXPECT_EQ(out.find("\x1b[1 q", leaving), std::string::npos) << visible(end);
  EXPECT_EQ(out.find("\x1b[3 q", leaving), std::string::npos) << visible(end);
}

TEST(TerminalOutput, ATerminalThatStopsReadingCannotKeepASignalFromEndingTheRun) {
  // A picture of noise, far larger than the pseudo-terminal holds (a few
  // KB) in any encoding, which nothing reads, as over a stalled link: the
  // program's write has to wait.
  RecordedViewer probe({}, {{"ORRERY_GRAPHICS", "sixel"}}, GRAPHICS_PROBE);
  ASSERT_TRUE(probe.started());
  ASSERT_TRUE(probe.wait_for("TEXT BEFORE")) << visible(probe.output());
  const std::size_t read_before = probe.output().size();
  probe.type("1n");
  ASSERT_TRUE(probe.fills_up()) << "the picture did not fill the terminal";
  kill(probe.pid(), SIGTERM);
  EXPECT_EQ(probe.status_within(std::chrono::seconds(5)), 128 + SIGTERM) << "the program did not end";
  // The terminal's modes as the program found them, and its full-screen
  // mode left, behind whatever of the picture got through.
  termios modes{};
  ASSERT_EQ(tcgetattr(probe.master(), &modes), 0);
  EXPECT_NE(modes.c_lflag & ECHO, 0u);
  EXPECT_NE(modes.c_lflag & ICANON, 0u);
  probe.read_rest();
  EXPECT_NE(probe.output().find("\x1b[?1049l", read_before), std::string::npos)
      << visible(probe.output().substr(probe.output().size() - std::min<std::size_t>(probe.output().size(), 300)));
}

// The suspend key's stop and a signal that ends the program put the
// terminal back from inside their handlers: a terminal that has stopped
// reading holds neither up. (The pseudo-terminal's program leads a session
// of its own, whose stop the system ignores: it goes on after the suspend,
// and a SIGTERM then ends it.)
TEST(TerminalOutput, ATerminalThatStopsReadingCannotHoldUpASuspendOrASignalsEnd) {
  const struct {
    std::vector<int> signals;
    int status;
  } cases[] = {{{SIGTSTP, SIGTERM}, 128 + SIGTERM}, {{SIGUSR1}, 128 + SIGUSR1}};
  for (const auto& each : cases) {
    RecordedViewer probe({}, {{"ORRERY_GRAPHICS", "sixel"}}, GRAPHICS_PROBE);
    ASSERT_TRUE(probe.started());
    ASSERT_TRUE(probe.wait_for("TEXT BEFORE")) << visible(probe.output());
    probe.type("1n");
    ASSERT_TRUE(probe.fills_up()) << "the picture did not fill the terminal";
    for (const int signal : each.signals) {
      kill(probe.pid(), signal);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    EXPECT_EQ(probe.status_within(std::chrono::seconds(5)), each.status) << "the program did not end";
    termios modes{};
    ASSERT_EQ(tcgetattr(probe.master(), &modes), 0);
    EXPECT_NE(modes.c_lflag & ECHO, 0u) << "signal " << each.signals.front();
    EXPECT_NE(modes.c_lflag & ICANON, 0u) << "signal " << each.signals.front();
  }
}

// A terminal that the program cannot open again (it belongs to another
// user) gives the handlers only standard output, whose description blocks:
// they write to it without blocking all the same. The suspend key hands the
// shell its modes back at once; a signal that ends the program ends it.
TEST(TerminalOutput, ATerminalThatCannotBeOpenedAgainHoldsUpNoHandler) {
  const struct {
    int signal;
    int status;  // -1: the program goes on (its stop is ignored here)
  } cases[] = {{SIGTSTP, -1}, {SIGUSR1, 128 + SIGUSR1}};
  for (const auto& each : cases) {
    RecordedViewer probe({}, {{"ORRERY_GRAPHICS", "sixel"}}, GRAPHICS_PROBE, {0, 0}, true);
    ASSERT_TRUE(probe.started());
    ASSERT_TRUE(probe.wait_for("TEXT BEFORE")) << visible(probe.output());
    probe.type("1n");
    ASSERT_TRUE(probe.full_and_stopped()) << "the picture did not fill the terminal";
    kill(probe.pid(), each.signal);
    bool modes_back = false;
    for (int step = 0; step < 100 && !modes_back; ++step) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      termios modes{};
      modes_back = tcgetattr(probe.master(), &modes) == 0 && (modes.c_lflag & ECHO) != 0 && (modes.c_lflag & ICANON) != 0;
    }
    EXPECT_TRUE(modes_back) << "signal " << each.signal << ": the shell's modes did not come back";
    if (each.status >= 0) {
      EXPECT_EQ(probe.status_within(std::chrono::seconds(5)), each.status) << "signal " << each.signal;
    }
  }
}

// ---- What the terminal answers is outside input ----------------------------

// The graphics probe on the recorded pseudo-terminal, in mode 1 after "1",
// with the test answering the graphics queries as a terminal would.
struct AnsweredProbe {
  RecordedViewer probe;
  AnsweredProbe(const std::string& answers, std::pair<int, int> window_px = {0, 0})
      : probe({}, {{"ORRERY_GRAPHICS", "auto"}}, GRAPHICS_PROBE, window_px) {
    if (!probe.started() || !probe.wait_for("TEXT BEFORE")) return;
    probe.type("1");
    if (probe.wait_for("\x1b[c")) probe.type(answers);
  }
};

// A cell size of 2147483647 x 2147483647 pixels, from a terminal that
// speaks sixel: taken as no answer; the picture comes at the usual cell
// size, and the program goes on to its normal end.
TEST(TerminalAnswers, AHugeCellSizeIsNoAnswer) {
  AnsweredProbe run("\x1b[6;2147483647;2147483647t\x1b[?62;4c");
  ASSERT_TRUE(run.probe.wait_for("\x1bP")) << "no sixel picture\n" << visible(run.probe.output());
  EXPECT_TRUE(run.probe.wait_for("\"1;1;640;")) << "at scale 2 on cells of 10 x 20\n" << visible(run.probe.output());
  EXPECT_EQ(run.probe.finish("q"), 0);
}

// A window of 16000 x 10000 pixels for 80 x 25 cells: cells of 200 x 400
// are not believed either, and no picture is larger than 3200 x 2000.
TEST(TerminalAnswers, AnEnormousWindowDoesNotScaleThePictureWithoutBound) {
  AnsweredProbe run("\x1b[6;20;10t\x1b[?62;4c", {16000, 10000});
  ASSERT_TRUE(run.probe.wait_for("\x1bP")) << "no sixel picture\n" << visible(run.probe.output());
  EXPECT_TRUE(run.probe.wait_for("\"1;1;640;")) << visible(run.probe.output());
  EXPECT_EQ(run.probe.finish("q"), 0);
  EXPECT_LT(run.probe.output().size(), 2'000'000u);
}

// A kitty reply that comes long after the wait for it, and a colour report
// nobody asked for: neither is a key. The key typed after them is key 1.
TEST(TerminalAnswers, LateRepliesAreNotKeys) {
  RecordedViewer viewer({}, {});
  ASSERT_TRUE(viewer.started());
  ASSERT_TRUE(viewer.wait_for("Press keys")) << visible(viewer.output());
  const std::size_t before = viewer.output().size();
  viewer.type("\x1b_Gi=31;OK\x1b\\");
  viewer.type("\x1b]11;rgb:0000/0000/0000\x07");
  viewer.type("a");
  ASSERT_TRUE(viewer.wait_for("key 1:", before)) << visible(viewer.output());
  EXPECT_TRUE(viewer.wait_for("key 1: 97 ", before)) << visible(viewer.output().substr(before));
  EXPECT_EQ(viewer.output().find("key 2:", before), std::string::npos) << visible(viewer.output().substr(before));
  EXPECT_EQ(viewer.finish(), 0);
}

// The viewer's first two pages as kitty pictures: the last picture sent
// before each wait for a key decodes to that page's graphics dump, and the
// second goes under the first one's ids, with no delete.
TEST(KittyPictures, TheViewersPagesDecodeToTheirGraphicsDumps) {
  const auto expected = viewer_pages_in_script_mode();
  ASSERT_EQ(expected.exit_status, 0) << expected.stderr_text;
  ASSERT_GE(expected.dumps.size(), 2u);
  RecordedViewer viewer({"SAMPLE"}, {{"ORRERY_GRAPHICS", "kitty"}, {"ORRERY_DISK", ORRERY_SOURCE_DISK}}, CLIPVIEW,
                        {800, 500});
  ASSERT_TRUE(viewer.started());
  // The colour numbers of a decoded picture, ? where a pixel is none of the four.
  const auto colours_of = [](const orrery::testing::KittyTransmission& image) {
    std::vector<std::string> rows;
    for (int y = 0; y < image.height; ++y) {
      std::string row;
      for (int x = 0; x < image.width; ++x) {
        const std::size_t at = static_cast<std::size_t>((y * image.width + x) * 3);
        const std::uint32_t rgb = static_cast<std::uint32_t>(image.rgb[at] << 16 | image.rgb[at + 1] << 8 | image.rgb[at + 2]);
        row += rgb == 0 ? '0' : rgb == 0x55FFFF ? '1' : rgb == 0xFF55FF ? '2' : rgb == 0xFFFFFF ? '3' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  };
  std::vector<orrery::testing::KittyTransmission> shown;
  for (std::size_t page = 0; page < 2; ++page) {
    if (page > 0) viewer.type(" ");
    // The page is drawn picture by picture: read until the last picture
    // sent is the page, or ten seconds have passed.
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool same = false;
    while (!same && std::chrono::steady_clock::now() < give_up) {
      viewer.read_rest();
      shown = orrery::testing::read_kitty(viewer.output());
      same = !shown.empty() && shown.back().fault.empty() && colours_of(shown.back()) == expected.dumps[page].rows;
    }
    ASSERT_FALSE(shown.empty()) << "no kitty picture";
    EXPECT_EQ(shown.back().fault, "");
    EXPECT_TRUE(same) << "page " << page + 1 << " does not decode to its graphics dump";
  }
  for (const auto& image : shown) {
    EXPECT_EQ(image.number("i"), shown.front().number("i"));
    EXPECT_EQ(image.number("p"), shown.front().number("p"));
  }
  EXPECT_EQ(viewer.output().find("\x1b_Ga=d"), std::string::npos) << "a picture deleted while pages change";
}

}  // namespace
