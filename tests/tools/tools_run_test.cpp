// tools/run with a word it does not know: a clear line at once, before
// anything is installed or built; --help says how to use it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

namespace {

using orrery::testing::run_command;

TEST(ToolsRun, RefusesAWrongProgramAtOnceAndExplainsItself) {
  const struct {
    const char* word;
    int status;
    const char* out_start;  // the start of what it says on standard output
    const char* err_start;  // ... and on standard error
  } cases[] = {
      {"tetris", 2, "", "tools/run: no program 'tetris' on this disk (the programs: gomenu balancer matcher"},
      {"--version", 2, "", "tools/run: no program '--version' on this disk"},
      {"--help", 0, "usage: tools/run [PROGRAM [ARGUMENTS...]]\n", ""},
      {"-h", 0, "usage: tools/run [PROGRAM [ARGUMENTS...]]\n", ""},
  };
  for (const auto& c : cases) {
    const auto result = run_command({"bash", ORRERY_TOOLS_RUN, c.word}, {}, {{"ORRERY_DISPLAY", "headless"}});
    EXPECT_EQ(result.status, c.status) << c.word << ": " << result.err;
    EXPECT_EQ(result.out.rfind(c.out_start, 0), 0u) << c.word << ": " << result.out;
    EXPECT_EQ(result.err.rfind(c.err_start, 0), 0u) << c.word << ": " << result.err;
    // Told before the set-up or the build had anything to say.
    if (c.status != 0) {
      EXPECT_EQ(result.out, "") << c.word;
    }
  }
}

// A first run configures build/release from the release preset, then
// builds and starts the orrery command: tried in a tree of its own, where
// cmake, the set-up and the command are stand-ins that say how they were
// called.
TEST(ToolsRun, AFirstRunConfiguresFromTheReleasePreset) {
  namespace fs = std::filesystem;
  const orrery::testing::TempFolder temp;
  const fs::path top = temp.path() / "tree";
  const fs::path calls = temp.path() / "calls";
  const auto write_script = [](const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n" << text;
    fs::permissions(path, fs::perms::owner_all);
  };
  fs::create_directories(top / "tools");
  fs::copy_file(ORRERY_TOOLS_RUN, top / "tools" / "run");
  std::ofstream(top / "CMakeLists.txt") << "set(ORRERY_DISK_PROGRAMS gomenu balancer)\n";
  write_script(top / "tools" / "setup", "exit 0\n");
  write_script(temp.path() / "stand-ins" / "cmake",
               "echo \"cmake $*\" >> '" + calls.string() + "'\n"
               "[ \"$1\" = --build ] || touch '" + (top / "build" / "release" / "CMakeCache.txt").string() + "'\n");
  write_script(top / "build" / "release" / "bin" / "orrery", "echo \"orrery $*\" >> '" + calls.string() + "'\n");
  const fs::path work = temp.path() / "work";
  fs::create_directories(work);
  const auto result = orrery::testing::run_command(
      {"bash", (top / "tools" / "run").string(), "balancer"}, work.string(),
      {{"ORRERY_DISPLAY", "headless"}, {"PATH", (temp.path() / "stand-ins").string() + ":/usr/bin:/bin"}});
  EXPECT_EQ(result.status, 0) << result.err;
  const std::string build = (top / "build" / "release").string();
  // The jobs are as many as the machine's processors (nproc).
  EXPECT_EQ(std::regex_replace(orrery::testing::file_text(calls), std::regex(" -j [0-9]+ "), " -j N "),
            "cmake -S " + top.string() + " --preset release -B " + build + "\n" +
            "cmake --build " + build + " -j N --target orrery_disk_programs\n"
            "orrery balancer\n")
      << result.err;
  // Nothing is left in the folder it was started from.
  EXPECT_TRUE(fs::is_empty(work)) << fs::directory_iterator(work)->path();
}

// The line that tools/run shows while it builds, with the names it fills
// in, fits a terminal of 80 columns.
TEST(ToolsRun, TheBuildingLineFitsEightyColumns) {
  const std::string script = orrery::testing::file_text(ORRERY_TOOLS_RUN);
  const std::regex echo_line("echo \"(Building[^\"]*)\"");
  int lines = 0;
  for (std::sregex_iterator it(script.begin(), script.end(), echo_line), end; it != end; ++it) {
    ++lines;
    const std::string line = std::regex_replace((*it)[1].str(), std::regex("\\$\\{disk_programs\\[\\*\\]\\}"),
                                                "gomenu balancer matcher carols clipview");
    EXPECT_LE(line.size(), 80u) << line;
  }
  EXPECT_EQ(lines, 1);
}

}  // namespace
