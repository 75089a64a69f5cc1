// An X server of a test's own (Xvfb) and the programs a window test runs on
// it: the tools that drive and read the server (xdotool, import), stopped
// when they hang, and the program under test in a folder of its own with
// the window back end. No test ever reaches the user's display.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/eventually.h"
#include "tests/support/temp_folder.h"

namespace orrery::testing {

// Xvfb picks a free display number and says which through -displayfd, so
// tests run side by side never clash.
class Xvfb {
 public:
  Xvfb();
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  // ":N" once a client gets in; empty when the server did not start.
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};

// A window manager on a test's server (openbox), for what only a desktop
// does: full screen, frames, places. Ready once it has said so on the root
// window; ended with the test.
class WindowManager {
 public:
  explicit WindowManager(const std::string& display);
  ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;
  bool ready() const { return ready_; }

 private:
  pid_t pid_ = -1;
  bool ready_ = false;
};

struct ToolRun {
  int status = -1;
  std::string output;
};

// Runs a tool (no shell) on the given display; its standard output. Unlike
// run_command it sets DISPLAY and stops a tool that hangs (a capture of a
// window that is going away) after ten seconds.
ToolRun run_on_display(const std::vector<std::string>& args, const std::string& display);

// Whether an executable of that name is on PATH.
bool tool_present(const std::string& name);

// A program run in a fresh folder of its own with the window back end, no
// sound and no display but the one env names (an empty value removes a
// variable), its standard output and error in files there.
class WindowProgram {
 public:
  WindowProgram(const std::string& path, const std::vector<std::string>& args, std::map<std::string, std::string> env);
  // Kills it if it is still running, and removes the folder.
  ~WindowProgram();
  WindowProgram(const WindowProgram&) = delete;
  WindowProgram& operator=(const WindowProgram&) = delete;

  pid_t pid() const { return pid_; }
  const std::filesystem::path& folder() const { return folder_.path(); }
  std::string out() const;
  std::string err() const;

  // The exit status (128 + the signal when killed) once it has ended.
  std::optional<int> status();
  // Waits for the end, thirty seconds at most; the status then.
  std::optional<int> wait_for_end();

 private:
  pid_t pid_ = -1;
  TempFolder folder_;
  std::optional<int> status_;
};

}  // namespace orrery::testing
