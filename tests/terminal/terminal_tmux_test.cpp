// The terminal back end end to end: the key viewer runs under a shell in a
// detached tmux session of 80 x 25; keys are sent with send-keys and the
// screen read back with capture-pane.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

using orrery::testing::CommandResult;
using orrery::testing::eventually;
using orrery::testing::TmuxPane;
using orrery::testing::run_command;
using orrery::testing::file_text;

bool tmux_present() { return run_command({"tmux", "-V"}).status == 0; }

// A pane of its own running a shell, from which the key viewer (or another
// program) is started.
class ShellPane : public TmuxPane {
 public:
  ShellPane() : TmuxPane("terminal") {
    const fs::path shell_rc = folder() / "bashrc";
    std::ofstream(shell_rc) << "PS1='shell$ '\n";
    start({"-e", "LANG=C.UTF-8", "-e", "ORRERY_DISPLAY=terminal", "-e", "COLORTERM=", "-e", "ORRERY_COLORS=auto",
           "bash --noprofile --rcfile " + shell_rc.string()});
  }

  // Whether the pane shows its alternate (full-screen) screen.
  bool alternate_screen() const { return tmux({"display-message", "-p", "-t", "0", "#{alternate_on}"}).out == "1\n"; }
  bool wait_for_alternate_screen(bool on) const {
    return eventually([&] { return alternate_screen() == on; });
  }

  // Starts the key viewer (or another program) from the shell, as a job of
  // its own.
  void start_viewer(const std::string& options = "", const std::string& environment = "",
                    const std::string& program = ORRERY_KEY_VIEWER) const {
    text(environment + " sh -c 'echo $$ > " + (folder() / "pid").string() + "; exec " + program + " " + options + "'");
    keys({"Enter"});
  }

  // Once the shell is back: its exit status and the terminal modes, where
  // the test can read them.
  void ask_shell_for_status() const {
    text("echo \"status=$?\"; stty -a > " + (folder() / "stty").string() + "; echo viewer-gone");
    keys({"Enter"});
  }

  pid_t viewer_pid() const {
    std::string text;
    if (!eventually([&] {
          text = file_text(folder() / "pid");
          return !text.empty() && text.back() == '\n';
        }))
      return 0;
    return static_cast<pid_t>(std::stol(text));
  }

  std::string terminal_modes() const { return file_text(folder() / "stty"); }

  // Waits until the program in the pane has read everything typed so far
  // (the pane's input queue is empty); whether it did.
  bool wait_until_input_read() const {
    const std::string tty = tmux({"display-message", "-p", "-t", "0", "#{pane_tty}"}).out;
    const int fd = open(tty.substr(0, tty.find('\n')).c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return false;
    const bool read_all = eventually([&] {
      int waiting = -1;
      return ioctl(fd, FIONREAD, &waiting) == 0 && waiting == 0;
    });
    close(fd);
    return read_all;
  }
};

bool has_mode(const std::string& stty, const std::string& mode) {
  return std::regex_search(stty, std::regex("(^|[\\s;])" + mode + "([\\s;]|$)"));
}

// After the viewer has ended: the exit status, the shell back, the
// viewer's screen gone and the terminal in its usual modes.
void expect_restored(const ShellPane& pane, const std::string& status,
                     const std::string& program_text = "Orrery key codes") {
  std::string last;
  ASSERT_TRUE(pane.wait_for([&](const std::string& s) {
    const std::size_t end = s.find_last_not_of(" \n");
    return s.find(program_text) == std::string::npos && end != std::string::npos &&
           s.substr(0, end + 1).ends_with("shell$");
  }, &last)) << "the viewer's screen should give way to the shell prompt\n" << last;
  pane.ask_shell_for_status();
  ASSERT_TRUE(pane.wait_for_text("viewer-gone\n", &last)) << last;
  const std::string screen = pane.screen();
  EXPECT_NE(screen.find("status=" + status), std::string::npos) << screen;
  const std::string modes = pane.terminal_modes();
  EXPECT_TRUE(has_mode(modes, "icanon")) << modes;
  EXPECT_TRUE(has_mode(modes, "echo")) << modes;
  EXPECT_TRUE(has_mode(modes, "isig")) << modes;
  EXPECT_TRUE(has_mode(modes, "ixon")) << modes;
}

// Each test gets its own pane with a shell; started() runs the key viewer
// in it and waits for its first screen.
class TerminalUnderTmux : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!tmux_present()) GTEST_SKIP() << "tmux is not installed";
    ASSERT_TRUE(pane.ok());
  }

  void start(const std::string& options = "", const std::string& environment = "",
             const std::string& program = ORRERY_KEY_VIEWER, const std::string& first_screen = "Orrery key codes") {
    pane.start_viewer(options, environment, program);
    ASSERT_TRUE(pane.wait_for_text(first_screen, &last)) << last;
  }

  ShellPane pane;
  std::string last;
};

TEST_F(TerminalUnderTmux, ShowsGlyphsAndDeliversKeyCodes) {
  start("--blink");
  const std::string first = pane.screen();
  EXPECT_NE(first.find("\u2554\u2550\u2550\u2550\u2557 \u263A \u2665 \u00E9 \u2592"), std::string::npos) << first;
  // The title bar is on the adapter's blue (entry 19 of the 256 colours)
  // and the star blinks.
  const std::string styled = pane.styled_screen();
  EXPECT_TRUE(std::regex_search(styled, std::regex("\x1b\\[([0-9;]*;)?48;5;19(;[0-9;]*)?m(\x1b\\[[0-9;]*m)* Orrery key codes")))
      << styled;
  EXPECT_TRUE(std::regex_search(styled, std::regex("\x1b\\[([0-9;]*;)?5(;[0-9;]*)?m(\x1b\\[[0-9;]*m)*\\*"))) << styled;

  struct KeyCase {
    std::vector<std::string> send;  // send-keys names; a single "-l" text otherwise
    std::string literal;
    std::string codes;
  };
  const std::vector<KeyCase> cases = {
      {{"Up"}, "", "0 72"},      {{"Down"}, "", "0 80"},   {{"Left"}, "", "0 75"},
      {{"Right"}, "", "0 77"},   {{"IC"}, "", "0 82"},     {{"DC"}, "", "0 83"},
      {{"Home"}, "", "0 71"},    {{"End"}, "", "0 79"},    {{"PPage"}, "", "0 73"},
      {{"NPage"}, "", "0 81"},   {{"F1"}, "", "0 59"},     {{"F5"}, "", "0 63"},
      {{"F12"}, "", "0 134"},    {{"C-Left"}, "", "0 115"}, {{"BSpace"}, "", "8"},
      {{"Escape"}, "", "27"},    {{}, "\u00E9", "130"},    {{"Tab"}, "", "9"},
      {{}, "q", "113"},          {{"C-s"}, "", "19"},      {{"Enter"}, "", "13"},
  };
  int number = 0;
  for (const KeyCase& c : cases) {
    ++number;
    if (c.send.empty()) {
      pane.text(c.literal);
    } else {
      pane.keys(c.send);
    }
    const std::string expected = "key " + std::to_string(number) + ": " + c.codes + " (";
    EXPECT_TRUE(pane.wait_for_text(expected, &last))
        << "key " << (c.send.empty() ? c.literal : c.send[0]) << " should give " << c.codes << "\n" << last;
  }
  // Nothing arrived that was not sent.
  EXPECT_EQ(pane.screen().find("key " + std::to_string(number + 1) + ":"), std::string::npos);

  pane.keys({"C-c"});
  expect_restored(pane, "130");
}

TEST_F(TerminalUnderTmux, PollingProgramGetsKeysAndEndsNormally) {
  start("--poll");
  pane.keys({"Up"});
  EXPECT_TRUE(pane.wait_for_text("key 1: 0 72 (", &last)) << last;
  pane.keys({"F10"});
  expect_restored(pane, "0");
}

TEST_F(TerminalUnderTmux, TerminateSignalRestoresTheTerminal) {
  start();
  const pid_t pid = pane.viewer_pid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGTERM);
  expect_restored(pane, "143");
}

// The pane's rows as captured, without the line ends.
std::vector<std::string> rows_of(const std::string& screen) {
  std::vector<std::string> rows;
  std::istringstream lines(screen);
  std::string line;
  while (std::getline(lines, line)) rows.push_back(line);
  return rows;
}

bool has_row(const std::string& screen, const std::string& row) {
  for (const std::string& line : rows_of(screen)) {
    if (line.find_first_not_of(' ') != std::string::npos && line.substr(line.find_first_not_of(' ')) == row) return true;
  }
  return false;
}

TEST_F(TerminalUnderTmux, SmallWindowNoticeHoldsBackKeysUntilTheScreenFits) {
  pane.start_viewer("--row25");
  ASSERT_TRUE(pane.wait_for_text("row 25 in use", &last)) << last;
  const std::string notice = "Please make this window at least 80 x 25";

  pane.tmux({"resize-window", "-t", "0", "-x", "79", "-y", "25"});
  ASSERT_TRUE(pane.wait_for([&](const std::string& s) { return has_row(s, notice) && has_row(s, "Ctrl-C quits."); },
                            &last))
      << "79 columns\n" << last;
  // Keys typed at the notice never reach the program, also once it is gone.
  pane.keys({"Up"});
  pane.text("a");
  pane.keys({"Enter"});
  ASSERT_TRUE(pane.wait_until_input_read());
  pane.tmux({"resize-window", "-t", "0", "-x", "80", "-y", "25"});
  ASSERT_TRUE(pane.wait_for([&](const std::string& s) {
    return s.find("row 25 in use") != std::string::npos && s.find(notice) == std::string::npos;
  }, &last)) << last;
  pane.keys({"Down"});
  EXPECT_TRUE(pane.wait_for_text("key 1: 0 80 (", &last)) << last;
  EXPECT_EQ(pane.screen().find("key 2:"), std::string::npos) << pane.screen();

  // 24 rows are too few while row 25 shows something; a narrow window gets
  // the notice wrapped, never cut.
  pane.tmux({"resize-window", "-t", "0", "-y", "24"});
  EXPECT_TRUE(pane.wait_for_text(notice, &last)) << "24 rows, row 25 in use\n" << last;
  pane.tmux({"resize-window", "-t", "0", "-x", "20", "-y", "25"});
  EXPECT_TRUE(pane.wait_for([&](const std::string& s) {
    return has_row(s, "Please make this") && has_row(s, "window at least") && has_row(s, "80 x 25") &&
           has_row(s, "Ctrl-C quits.");
  }, &last)) << "20 columns\n" << last;
  pane.tmux({"resize-window", "-t", "0", "-x", "80", "-y", "25"});
  EXPECT_TRUE(pane.wait_for([&](const std::string& s) {
    return s.find("key 1: 0 80 (") != std::string::npos && s.find("80 x 25") == std::string::npos;
  }, &last)) << "the program's screen as it stood\n" << last;
  pane.keys({"C-c"});
  expect_restored(pane, "130");
}

TEST_F(TerminalUnderTmux, LargeWindowShowsTheScreenCentred) {
  start();
  pane.tmux({"resize-window", "-t", "0", "-x", "100", "-y", "30"});
  // (100 - 80) / 2 columns and (30 - 25) / 2 rows of blank surround.
  const std::string margin(10, ' ');
  ASSERT_TRUE(pane.wait_for([&](const std::string& s) {
    const std::vector<std::string> rows = rows_of(s);
    return rows.size() >= 5 && rows[2].starts_with(margin + " Orrery key codes");
  }, &last)) << last;
  const std::vector<std::string> rows = rows_of(pane.screen());
  ASSERT_EQ(rows.size(), 30u);
  for (std::size_t row = 0; row < rows.size(); ++row) {
    const std::string& line = rows[row];
    if (row < 2 || row >= 27) {
      EXPECT_EQ(line.find_first_not_of(' '), std::string::npos) << "row " << row << ": " << line;
    } else {
      EXPECT_EQ(line.substr(0, std::min<std::size_t>(line.size(), 10)).find_first_not_of(' '), std::string::npos)
          << "row " << row << ": " << line;
      EXPECT_LE(line.size(), 90u) << "row " << row << ": " << line;
    }
  }
  EXPECT_TRUE(rows[4].starts_with(margin + " Press keys; F10 ends.")) << rows[4];
  // The surround is painted black, as the window paints its border, not
  // left in the terminal's own background: every cell of the rows above
  // the screen, and the columns beside it, in black.
  const std::vector<std::string> styled =
      rows_of(pane.tmux({"capture-pane", "-p", "-e", "-N", "-t", "0"}).out);
  ASSERT_GE(styled.size(), 3u);
  EXPECT_TRUE(std::regex_search(styled[0], std::regex("\x1b\\[(48;5;16|40|48;2;0;0;0)m"))) << styled[0];
  for (const std::size_t row : {0u, 1u}) {
    EXPECT_TRUE(std::regex_search(styled[row], std::regex("^(\x1b\\[[0-9;]*m)* {100}$")))
        << "row " << row << ": " << styled[row];
  }
  EXPECT_TRUE(std::regex_search(styled[3], std::regex("^(\x1b\\[[0-9;]*m)* {10}"))) << styled[3];
  EXPECT_TRUE(std::regex_search(styled[3], std::regex(" {10}$"))) << "the columns right of the screen: " << styled[3];
  pane.keys({"Up"});
  EXPECT_TRUE(pane.wait_for_text(margin + " key 1: 0 72 (", &last)) << last;
  pane.keys({"C-c"});
  expect_restored(pane, "130");
}

TEST_F(TerminalUnderTmux, TwentyFourRowsAreEnoughWhenRow25IsBlank) {
  start();
  pane.tmux({"resize-window", "-t", "0", "-y", "24"});
  pane.keys({"Down"});
  EXPECT_TRUE(pane.wait_for_text("key 1: 0 80 (", &last)) << last;
  EXPECT_EQ(pane.screen().find("Please make"), std::string::npos);
  EXPECT_NE(pane.screen().find("Orrery key codes"), std::string::npos);
  pane.keys({"C-c"});
  expect_restored(pane, "130");
}

TEST_F(TerminalUnderTmux, SuspendAndResumeRepaintTheScreen) {
  start();
  pane.keys({"C-z"});
  ASSERT_TRUE(pane.wait_for([](const std::string& s) {
    return s.find("Orrery key codes") == std::string::npos && s.find("Stopped") != std::string::npos;
  }, &last)) << last;
  EXPECT_FALSE(pane.alternate_screen());
  pane.text("fg");
  pane.keys({"Enter"});
  ASSERT_TRUE(pane.wait_for_text("Orrery key codes", &last)) << last;
  // Drawn on the full screen again, not on the shell's.
  EXPECT_TRUE(pane.alternate_screen());
  pane.keys({"Right"});
  EXPECT_TRUE(pane.wait_for_text("key 1: 0 77 (", &last)) << last;
  pane.keys({"C-c"});
  expect_restored(pane, "130");
  // Nothing was sent after the terminal was restored.
  EXPECT_FALSE(pane.alternate_screen());
}

TEST(TerminalUnderTmuxSignals, EndingSignalsRestoreTheTerminalFirst) {
  if (!tmux_present()) GTEST_SKIP() << "tmux is not installed";
  for (const int number : {SIGQUIT, SIGUSR1, SIGALRM, SIGPIPE, SIGBUS, SIGSEGV}) {
    ShellPane pane;
    ASSERT_TRUE(pane.ok());
    pane.start_viewer();
    std::string last;
    ASSERT_TRUE(pane.wait_for_text("Orrery key codes", &last)) << last;
    const pid_t pid = pane.viewer_pid();
    ASSERT_GT(pid, 0);
    kill(pid, number);
    expect_restored(pane, std::to_string(128 + number));
    EXPECT_TRUE(pane.wait_for_alternate_screen(false)) << "signal " << number;
  }
}

TEST(TerminalUnderTmuxSignals, AnEndingSignalAlsoEndsThePrinterCommand) {
  if (!tmux_present()) GTEST_SKIP() << "tmux is not installed";
  // SIGQUIT ends the program past every destructor: the command it was
  // handing a job to used to go on running, without its program.
  ShellPane pane;
  ASSERT_TRUE(pane.ok());
  const fs::path command = pane.folder() / "printer";
  const fs::path pid_file = pane.folder() / "printer.pid";
  std::ofstream(command) << "#!/bin/sh\necho $$ > " + pid_file.string() + "\nexec sleep 100\n";
  ASSERT_EQ(chmod(command.c_str(), 0700), 0);
  pane.start_viewer("", "ORRERY_PRINTER='|" + command.string() + "' ORRERY_PRINTER_TIMEOUT=3600", SCRIPT_PROBE);
  std::string last;
  ASSERT_TRUE(pane.wait_for_text("SCRIPT PROBE", &last)) << last;
  pane.text("l");
  pid_t command_pid = 0;
  for (int attempt = 0; attempt < 400 && command_pid <= 0; ++attempt) {
    std::ifstream(pid_file) >> command_pid;
    if (command_pid <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_GT(command_pid, 0);
  const pid_t pid = pane.viewer_pid();
  ASSERT_GT(pid, 0);
  kill(pid, SIGQUIT);
  expect_restored(pane, std::to_string(128 + SIGQUIT), "SCRIPT PROBE");
  // Gone, or a zombie that nobody is left to reap.
  const auto ended = [&] {
    std::ifstream stat("/proc/" + std::to_string(command_pid) + "/stat");
    std::string pid_text, name, state;
    return !(stat >> pid_text >> name >> state) || state == "Z";
  };
  bool gone = ended();
  for (int attempt = 0; attempt < 400 && !gone; ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
    gone = ended();
  }
  if (!gone) kill(command_pid, SIGKILL);
  EXPECT_TRUE(gone) << "the printer command is still running";
}

TEST_F(TerminalUnderTmux, TerminalThatCannotPlaceTheCursorIsRefused) {
  pane.start_viewer("", "TERM=dumb");
  // A person is pointed to the window, where the build has one; script
  // mode is for tests.
  const std::string message =
      std::string("key_viewer: cannot use the terminal \"dumb\": it cannot place the cursor (use ") +
      (ORRERY_BUILD_HAS_WINDOW ? "ORRERY_DISPLAY=window for a window, or " : "") +
      "ORRERY_DISPLAY=headless for script mode)";
  EXPECT_TRUE(pane.wait_for([&](const std::string&) {
    // Lines the pane wrapped, joined again.
    return pane.tmux({"capture-pane", "-p", "-J", "-t", "0"}).out.find(message) != std::string::npos;
  })) << message << "\n" << pane.screen();
  expect_restored(pane, "1");
  EXPECT_FALSE(pane.alternate_screen());
}

// A type with no description at all: the same message and status, and
// nothing left behind for the leak check of the sanitizer build.
TEST_F(TerminalUnderTmux, TerminalOfAnUnknownTypeIsRefused) {
  pane.start_viewer("", "TERM=no-such-terminal");
  EXPECT_TRUE(pane.wait_for_text("key_viewer: cannot use the terminal \"no-such-terminal\": unknown type", &last))
      << last;
  expect_restored(pane, "1");
  EXPECT_EQ(pane.screen().find("LeakSanitizer"), std::string::npos) << pane.screen();
}

TEST_F(TerminalUnderTmux, BlinksCellsItselfWhereTheTerminalCannot) {
  // The pane's own terminal type, less its blink capability.
  const fs::path terminfo = pane.folder() / "terminfo";
  const std::string term = pane.tmux({"show-options", "-gv", "default-terminal"}).out;
  const std::string name = term.substr(0, term.find_first_of(" \n"));
  const fs::path source = pane.folder() / "noblink.src";
  CommandResult described = run_command({"infocmp", "-x", name});
  if (described.status != 0 || run_command({"tic", "-V"}).status != 0) GTEST_SKIP() << "infocmp or tic missing";
  std::string entry = std::regex_replace(described.out, std::regex("blink=[^,]*,"), "");
  entry = std::regex_replace(entry, std::regex("^" + name + "\\|"), "orrery-noblink|", std::regex_constants::format_first_only);
  entry = std::regex_replace(entry, std::regex("\n" + name + "\\|"), "\norrery-noblink|");
  std::ofstream(source) << entry;
  ASSERT_EQ(run_command({"tic", "-x", "-o", terminfo.string(), source.string()}).status, 0) << entry;

  start("--blink", "TERM=orrery-noblink TERMINFO=" + terminfo.string());
  const auto star_row = [](const std::string& s) {
    std::istringstream rows(s);
    std::string row;
    std::getline(rows, row);
    std::getline(rows, row);
    return row;
  };
  EXPECT_TRUE(pane.wait_for([&](const std::string& s) { return star_row(s).find('*') != std::string::npos; }, &last))
      << last;
  EXPECT_TRUE(pane.wait_for([&](const std::string& s) { return star_row(s).find('*') == std::string::npos; }, &last))
      << last;
  EXPECT_TRUE(pane.wait_for([&](const std::string& s) { return star_row(s).find('*') != std::string::npos; }, &last))
      << last;
  EXPECT_EQ(pane.styled_screen().find("\x1b[5m"), std::string::npos);
  pane.keys({"C-c"});
  expect_restored(pane, "130");
}

TEST(TerminalUnderTmuxWaits, CtrlCEndsAWaitOnAStuckPrinter) {
  if (!tmux_present()) GTEST_SKIP() << "tmux is not installed";
  // A pipe that nobody reads, and a command that never ends; the printer's
  // time is long enough that only Ctrl-C can end the wait.
  for (const std::string& printer : {std::string("fifo"), std::string("|sleep 100")}) {
    ShellPane pane;
    ASSERT_TRUE(pane.ok());
    std::string setting = printer;
    if (printer == "fifo") {
      setting = (pane.folder() / "printer").string();
      ASSERT_EQ(mkfifo(setting.c_str(), 0600), 0);
    }
    pane.start_viewer("", "ORRERY_PRINTER='" + setting + "' ORRERY_PRINTER_TIMEOUT=3600", SCRIPT_PROBE);
    std::string last;
    ASSERT_TRUE(pane.wait_for_text("SCRIPT PROBE", &last)) << last;
    pane.text("l");
    ASSERT_TRUE(pane.wait_for_text("KEY 108", &last)) << printer << "\n" << last;
    pane.keys({"C-c"});
    expect_restored(pane, "130", "SCRIPT PROBE");
  }
}

TEST_F(TerminalUnderTmux, ScreenIsRepaintedAfterAPrinterCommandWroteOnIt) {
  const fs::path writer = pane.folder() / "writer";
  std::ofstream(writer) << "#!/bin/sh\necho SCRIBBLED-BY-THE-COMMAND > /dev/tty\ntouch " +
                               (pane.folder() / "written").string() + "\ncat > /dev/null\n";
  ASSERT_EQ(chmod(writer.c_str(), 0700), 0);
  start("", "ORRERY_PRINTER='|" + writer.string() + "'", SCRIPT_PROBE, "SCRIPT PROBE");
  pane.text("l");
  for (int attempt = 0; attempt < 400 && !fs::exists(pane.folder() / "written"); ++attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  ASSERT_TRUE(fs::exists(pane.folder() / "written"));
  EXPECT_TRUE(pane.wait_for([](const std::string& s) {
    return s.find("SCRIBBLED") == std::string::npos && s.find("KEY 108") != std::string::npos;
  }, &last)) << last;
  pane.keys({"C-c"});
  expect_restored(pane, "130", "SCRIPT PROBE");
}

TEST(TerminalUnderTmuxMenu, AMenuCommandThatCannotRunIsReported) {
  if (!tmux_present()) GTEST_SKIP() << "tmux is not installed";
  for (const std::string& menu : {std::string("./not-executable"), std::string("no-such-menu-program-here"),
                                 std::string("/")}) {
    ShellPane pane;
    ASSERT_TRUE(pane.ok());
    std::ofstream(pane.folder() / "not-executable") << "#!/bin/sh\n";
    pane.start_viewer("", "cd " + pane.folder().string() + "; ORRERY_MENU='" + menu + "'", SCRIPT_PROBE);
    std::string last;
    ASSERT_TRUE(pane.wait_for_text("SCRIPT PROBE", &last)) << last;
    pane.text("g");
    const std::string message = "script_probe: cannot start the menu program: ORRERY_MENU names '" + menu +
                                "', which is not an executable file";
    EXPECT_TRUE(pane.wait_for([&](const std::string&) {
      // Lines the pane wrapped, joined again.
      return pane.tmux({"capture-pane", "-p", "-J", "-t", "0"}).out.find(message) != std::string::npos;
    })) << message << "\n" << pane.screen();
    expect_restored(pane, "1", "SCRIPT PROBE");
  }
}

}  // namespace

namespace {

TEST(TerminalWithoutATerminal, RefusesWithAClearMessage) {
  const CommandResult result = run_command({"sh", "-c", std::string("exec ") + ORRERY_KEY_VIEWER + " </dev/null 2>&1 | cat"});
  EXPECT_EQ(result.out,
            "key_viewer: the terminal back end needs a terminal (use ORRERY_DISPLAY=headless)\n");
}

}  // namespace
