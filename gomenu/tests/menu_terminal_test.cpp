// The round trip through real programs, in a terminal under tmux: the menu
// starts a stand-in for a program, which notes its command line and the
// mark it inherited and then starts the menu again, as a program does when
// the reader leaves it; Enter in the menu that comes back starts the same
// program, since the mark stands on it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Command {
  int status = -1;
  std::string output;
};

// Runs a command (no shell) and returns its exit status and standard output.
Command run(const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  Command result;
  char buffer[4096];
  ssize_t count = 0;
  while ((count = read(fds[0], buffer, sizeof buffer)) > 0) result.output.append(buffer, static_cast<std::size_t>(count));
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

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
    if (run({"tmux", "-V"}).status != 0) GTEST_SKIP() << "tmux is not installed";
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

  Command tmux(std::vector<std::string> args) const {
    args.insert(args.begin(), {"tmux", "-L", socket_});
    return run(args);
  }
  std::string screen() const { return tmux({"capture-pane", "-p", "-t", "0"}).output; }
  bool shows(const std::string& text) const {
    return wait_for([&] { return screen().find(text) != std::string::npos; });
  }
  void keys(const std::vector<std::string>& names) const {
    std::vector<std::string> args = {"send-keys", "-t", "0"};
    args.insert(args.end(), names.begin(), names.end());
    tmux(args);
  }
  std::string started() const { return read_file(folder_ / "started"); }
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
