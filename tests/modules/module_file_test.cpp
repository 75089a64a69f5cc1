// A program beside a module that an interrupted copy cut short: the module
// is refused before it is loaded, with its name and the reason, and the
// program ends with its message instead of dying of SIGBUS in the loader.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/command_run.h"

namespace {

namespace fs = std::filesystem;
using orrery::testing::file_text;
using orrery::testing::run_command;

TEST(ModuleFile, AProgramRefusesAWindowModuleCutShortAndSaysWhy) {
  if (!ORRERY_WINDOW_MODULE[0]) GTEST_SKIP() << "this build has no window module";
  std::string pattern = (fs::temp_directory_path() / "orrery-cut-module-XXXXXX").string();
  const fs::path folder = ::mkdtemp(pattern.data());
  fs::copy_file(ORRERY_BALANCER, folder / "balancer");
  const std::string whole = file_text(ORRERY_WINDOW_MODULE);
  ASSERT_GT(whole.size(), 65536u);
  std::ofstream(folder / "orrery-window.so", std::ios::binary).write(whole.data(), 65536);
  // A display that does not exist: nothing opens a window, even where the
  // module were taken.
  const auto run = run_command({(folder / "balancer").string()}, folder.string(),
                               {{"ORRERY_DISPLAY", "window"}, {"DISPLAY", ":orrery-none"}, {"WAYLAND_DISPLAY", ""}});
  EXPECT_EQ(run.status, 2) << run.err;
  const std::string reason = (folder / "orrery-window.so").string() + " is cut short (65536 bytes of at least " +
                             std::to_string(whole.size()) + "): install it again";
  EXPECT_NE(run.err.find("the window cannot be opened, for its module cannot be loaded: " + reason), std::string::npos)
      << run.err;
  fs::remove_all(folder);
}

}  // namespace
