// The README's way to an installation, in its order, on a fresh copy of the
// source tree: tools/run, then cmake --install of its build into a prefix.
// What is compiled does not matter here, only that tools/run builds all that
// the installation takes; so a stand-in compiler makes empty outputs, and the
// whole build takes seconds. The real compiler still answers the checks of
// configuring, builds the font renderer, which runs during the build, and
// makes each module an empty shared object, whose symbols the build reads.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using orrery::testing::CommandResult;
using orrery::testing::run_command;

constexpr const char* stand_in_compiler = R"(#!/bin/sh
case $PWD in
  *CMakeScratch* | *CMakeTmp*) exec "$@" ;;
esac
case "$*" in
  *orrery_fontgen*) exec "$@" ;;
esac
compiler=$1
while [ $# -gt 0 ]; do
  if [ "$1" = -o ]; then
    case "$2" in
      *.so) exec "$compiler" -shared -x c++ /dev/null -o "$2" ;;
    esac
    printf '#!/bin/sh\n' > "$2"
    chmod +x "$2"
    exit 0
  fi
  shift
done
exit 0
)";

// The source tree as a clone has it: everything but the builds and git's own.
void copy_sources(const fs::path& from, const fs::path& to) {
  fs::create_directories(to);
  for (const fs::directory_entry& entry : fs::directory_iterator(from)) {
    const std::string name = entry.path().filename().string();
    if (name == "build" || name == ".git") continue;
    fs::copy(entry.path(), to / name, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }
}

TEST(ReadmeInstall, ToolsRunThenCmakeInstallWorkOnAFreshCopy) {
  const orrery::testing::TempFolder temp;
  const fs::path& folder = temp.path();
  const fs::path tree = folder / "orrery";
  copy_sources(ORRERY_SOURCE_TREE, tree);
  const fs::path compiler = folder / "stand-in-compiler";
  std::ofstream(compiler) << stand_in_compiler;
  ::chmod(compiler.c_str(), 0755);

  const CommandResult run = run_command({"bash", (tree / "tools/run").string()}, tree.string(),
                                        {{"CMAKE_CXX_COMPILER_LAUNCHER", compiler.string()},
                                         {"CMAKE_CXX_LINKER_LAUNCHER", compiler.string()},
                                         {"ORRERY_DISPLAY", "headless"}});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  const fs::path prefix = folder / "prefix";
  const CommandResult install =
      run_command({ORRERY_CMAKE, "--install", (tree / "build/release").string(), "--prefix", prefix.string()});
  EXPECT_EQ(install.status, 0) << install.out << install.err;
  for (const char* installed : {"bin/orrery", "bin/cliplib", "libexec/orrery/gomenu", "share/man/man1/orrery.1.gz",
                                "share/man/man1/cliplib.1.gz", "share/orrery/disk"}) {
    EXPECT_TRUE(fs::exists(prefix / installed)) << installed;
  }
}

}  // namespace
