// The round trip through real programs, in a terminal under tmux: the menu
// starts a stand-in for a program, which notes its command line and the
// mark it inherited and then starts the menu again, as a program does when
// the reader leaves it; Enter in the menu that comes back starts the same
// program, since the mark stands on it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

using orrery::testing::eventually;
using orrery::testing::file_text;
using orrery::testing::run_command;
using orrery::testing::TmuxPane;

class MenuInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run_command({"tmux", "-V"}).status != 0) GTEST_SKIP() << "tmux is not installed";
    pane_.emplace("gomenu");
    const fs::path& folder = pane_->folder();
    fs::create_directory(folder / "programs");
    // The menu stands among the stand-ins, not beside the build's programs,
    // which it would find first.
    const fs::path menu = folder / "programs" / "gomenu";
    fs::copy_file(GOMENU_PATH, menu);
    for (const char* program : {"balancer", "matcher", "carols", "clipview"}) {
      const fs::path file = folder / "programs" / program;
      std::ofstream(file) << "#!/bin/sh\n"
                          << "echo \"" << program << " $* mark=$ORRERY_MENU_MARK\" >> " << (folder / "started") << "\n"
                          << "printf '\\033[2J\\033[Hstand-in ran\\n'\n"
                          << "exec " << menu << "\n";
      ::chmod(file.c_str(), 0755);
    }
    // The pane's command is run by a shell; env sets exactly what the menu sees.
    const std::string command = "env LANG=C.UTF-8 ORRERY_DISPLAY=terminal PATH=" + (folder / "programs").string() +
                                ":/usr/bin:/bin " + menu.string();
    ASSERT_TRUE(pane_->start({command}));
  }

  std::string screen() const { return pane_->screen(); }
  bool shows(const std::string& text) const { return pane_->wait_for_text(text); }
  void keys(const std::vector<std::string>& names) const { pane_->keys(names); }
  std::string started() const { return file_text(pane_->folder() / "started"); }
  bool started_lines(std::size_t count) const {
    return eventually([&] {
      const std::string text = started();
      return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= count;
    });
  }

  std::optional<TmuxPane> pane_;
};

TEST_F(MenuInTerminal, AProgramLeftBringsTheMenuBackWithTheMarkOnIt) {
  ASSERT_TRUE(shows("In this issue:")) << screen();
  keys({"c", "c", "Enter"});
  ASSERT_TRUE(started_lines(1)) << screen();
  EXPECT_EQ(started(), "clipview SAMPLE mark=clipview\n");

  // The stand-in wiped the screen: the menu shown now is the new one.
  ASSERT_TRUE(shows("In this issue:")) << screen();
  keys({"Enter"});
  ASSERT_TRUE(started_lines(2)) << screen();
  EXPECT_EQ(started(), "clipview SAMPLE mark=clipview\nclipview SAMPLE mark=clipview\n");

  ASSERT_TRUE(shows("In this issue:")) << screen();
  keys({"Up", "Up", "Enter"});
  ASSERT_TRUE(started_lines(3)) << screen();
  EXPECT_EQ(started(), "clipview SAMPLE mark=clipview\nclipview SAMPLE mark=clipview\nmatcher  mark=matcher\n");

  ASSERT_TRUE(shows("In this issue:")) << screen();
  keys({"Escape"});
  EXPECT_TRUE(shows("Goodbye!")) << screen();
}

// xterm's, GNOME Terminal's and PuTTY's default window: 80 x 24.
TEST_F(MenuInTerminal, TheWholeMenuFitsTwentyFourRows) {
  ASSERT_TRUE(shows("In this issue:")) << screen();
  pane_->tmux({"resize-window", "-t", "0", "-y", "24"});
  std::string last;
  EXPECT_TRUE(pane_->wait_for([](const std::string& s) {
    return s.find("Esc: leave to the system") != std::string::npos && s.find("Orrery") != std::string::npos &&
           s.find("Please make") == std::string::npos;
  }, &last)) << last;
  keys({"Escape"});
  EXPECT_TRUE(shows("Goodbye!")) << screen();
}

}  // namespace
