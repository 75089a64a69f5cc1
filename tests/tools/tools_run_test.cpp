// tools/run with a word it does not know: a clear line at once, before
// anything is installed or built; --help says how to use it.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "tests/support/command_run.h"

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
