// Input that a careless or hostile user might give a program: devices, pipes
// and huge files where a text file belongs, and texts full of control
// characters. Each is refused at once with a message a terminal shows as
// plain text, never read for ever or echoed raw.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/script_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using orrery::testing::RunOptions;
using orrery::testing::ScriptResult;
using orrery::testing::run_script;

// A folder of the test's own for fixtures the run's folder links to.
class HostileInput : public ::testing::Test {
 protected:
  std::string fifo() {
    const fs::path path = folder_ / "fifo";
    if (!fs::exists(path)) {
      EXPECT_EQ(mkfifo(path.c_str(), 0600), 0);
    }
    return path.string();
  }
  // A sparse file just past the limit of an input file.
  std::string huge_file() {
    const fs::path path = folder_ / "huge";
    if (!fs::exists(path)) {
      std::ofstream{path};
      fs::resize_file(path, 16 * 1024 * 1024 + 1);
    }
    return path.string();
  }

  orrery::testing::TempFolder temp_;
  const fs::path folder_ = temp_.path();
};

// No byte of a message may be a control character but its line end.
void expect_visible(const std::string& text, const std::string& what) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (byte == '\n' && i + 1 == text.size()) continue;
    EXPECT_FALSE(byte < 0x20 || byte == 0x7f) << what << ": raw byte " << int{byte} << " at " << i << " in\n" << text;
  }
}

TEST_F(HostileInput, InputFileThatIsNoTextFileIsRefusedAtOnce) {
  struct Case {
    std::string target;
    std::string cause;
  };
  const Case cases[] = {
      {"/dev/zero", "not a regular file (a device or a pipe)"},
      {fifo(), "not a regular file (a device or a pipe)"},
      {huge_file(), "larger than 16 MB"},
      {folder_.string(), "it is a folder"},
  };
  for (const Case& c : cases) {
    RunOptions options;
    options.links = {{"MISSING.DAT", c.target}};
    const ScriptResult result = run_script(SCRIPT_PROBE, "\"f\"", options);
    EXPECT_EQ(result.exit_status, 1) << c.target;
    EXPECT_EQ(result.stderr_text, "script_probe: cannot open MISSING.DAT: " + c.cause + "\n") << c.target;
    EXPECT_EQ(result.end_reason(), "error") << c.target;
  }
}

TEST_F(HostileInput, KeyScriptThatIsNoTextFileIsRefusedAtOnce) {
  for (const std::string& path : {std::string("/dev/zero"), fifo(), huge_file()}) {
    RunOptions options;
    options.env = {{"ORRERY_KEYS", path}};
    const ScriptResult result = run_script(SCRIPT_PROBE, "", options);
    EXPECT_EQ(result.exit_status, 1) << path;
    EXPECT_NE(result.stderr_text.find("script_probe: cannot read key script " + path + ": "), std::string::npos)
        << result.stderr_text;
    EXPECT_EQ(result.end_reason(), "error") << path;
  }
}

TEST_F(HostileInput, ControlCharactersInAFailureLineAreShownAsEscapes) {
  // A token that would retitle and clear the terminal, in a script of one
  // long line.
  const std::string token = "\x1b]2;owned\x07\x1b[2J" + std::string(100'000, 'x');
  const ScriptResult result = run_script(SCRIPT_PROBE, "Enter " + token);
  EXPECT_EQ(result.exit_status, 1);
  expect_visible(result.stderr_text, "standard error");
  EXPECT_NE(result.stderr_text.find("unknown token '\\x1b]2;owned\\x07\\x1b[2Jxxx"), std::string::npos)
      << result.stderr_text;
  EXPECT_LT(result.stderr_text.size(), 200u) << result.stderr_text;
  ASSERT_FALSE(result.log.empty());
  expect_visible(result.log.front(), "the log's error");
}

TEST(KeyFlood, KeysBeyondTheBufferAreDroppedWithOneBell) {
  // A paste of 100,000 characters, all there before the program's first step.
  const ScriptResult result = run_script(SCRIPT_PROBE, "\"" + std::string(100'000, 'a') + "\"");
  EXPECT_EQ(result.exit_status, 0) << result.stderr_text;
  int reads = 0;
  int bells = 0;
  for (const std::string& event : result.events()) {
    if (event == "read wait 97") ++reads;
    if (event.starts_with("tone ")) ++bells;
  }
  EXPECT_EQ(reads, 512);
  EXPECT_EQ(bells, 1);
  EXPECT_EQ(result.end_reason(), "keys");
}

}  // namespace
