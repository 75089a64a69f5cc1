// The round trip through real programs, in a terminal under tmux: the menu
// starts a stand-in for a program, which notes its command line and the
// mark it inherited and then starts the menu again, as a program does when
// the reader leaves it; Enter in the menu that comes back starts the same
// program, since the mark stands on it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/command_run.h"

namespace {

namespace fs = std::filesystem;

using orrery::testing::CommandResult;
using orrery::testing::file_text;
using orrery::testing::run_command;


// Polls until the test holds, a bounded number of times.
bool wait_for(const std::function<bool()>& holds) {
  for (int attempt = 0; attempt < 400; ++attempt) {
    if (holds()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  }
  return false;
}

class MenuInTerminal : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run_command({"tmux", "-V"}).status != 0) GTEST_SKIP() << "tmux is not installed";
    std::string pattern = (fs::temp_directory_path() / "gomenu-terminal-XXXXXX").string();
    folder_ = mkdtemp(pattern.data());
    socket_ = "gomenu-terminal-" + std::to_string(getpid());
    fs::create_directory(folder_ / "programs");
    for (const char* program : {"balancer", "matcher", "carols", "clipview"}) {
      const fs::path file = folder_ / "programs" / program;
      std::ofstream(file) << "#!/bin/sh\n"
                          << "echo \"" << program << " $* mark=$ORRERY_MENU_MARK\" >> " << (folder_ / "started") << "\n"
                          << "printf '\\033[2J\\033[Hstand-in ran\\n'\n"
                          << "exec " << GOMENU_PATH << "\n";
      ::chmod(file.c_str(), 0755);
    }
    const fs::path config = folder_ / "tmux.conf";
    std::ofstream(config) << "set -g status off\nset -g escape-time 0\n";
    // The pane's command is run by a shell; env sets exactly what the menu sees.
    const std::string command = "env LANG=C.UTF-8 ORRERY_DISPLAY=terminal PATH=" + (folder_ / "programs").string() +
                                ":/usr/bin:/bin " + GOMENU_PATH;
    ASSERT_EQ(tmux({"-f", config.string(), "new-session", "-d", "-x", "80", "-y", "25", command}).status, 0);
  }
  void TearDown() override {
    if (socket_.empty()) return;
    tmux({"kill-server"});
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  CommandResult tmux(std::vector<std::string> args) const {
    args.insert(args.begin(), {"tmux", "-L", socket_});
    return run_command(args);
  }
  std::string screen() const { return tmux({"capture-pane", "-p", "-t", "0"}).out; }
  bool shows(const std::string& text) const {
    return wait_for([&] { return screen().find(text) != std::string::npos; });
  }
  void keys(const std::vector<std::string>& names) const {
    std::vector<std::string> args = {"send-keys", "-t", "0"};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args);
  }
  std::string started() const { return file_text(folder_ / "started"); }
  bool started_lines(std::size_t count) const {
    return wait_for([&] {
      const std::string text = started();
      return static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) >= count;
    });
  }

  fs::path folder_;
  std::string socket_;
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

}  // namespace
