// The orrery command as one executable for the whole disk, in script mode:
// the menu starts a program and the program returns to the menu in the same
// process, with one key script, log and dump for the whole run; a program
// not among its own is started as before; the program is chosen by the
// command's name or its first argument.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "disk_program_names.h"
#include "tests/support/command_run.h"
#include "tests/support/script_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using orrery::testing::Dump;
using orrery::testing::RunOptions;
using orrery::testing::ScriptResult;

constexpr const char* menu_heading = "             In this issue:";
constexpr const char* matcher_title = "                                   Geodrill";

// The menu's marked line is shown black on cyan across its width.
bool marked(const Dump& dump, int row) { return dump.attribute(row, 13) == 0x30 && dump.attribute(row, 68) == 0x30; }

TEST(OrreryCommand, TheMenuAProgramAndTheMenuAgainInOneRun) {
  const ScriptResult run =
      orrery::testing::run_script(ORRERY_PATH, "snap \"m\" Enter wait:100 snap Esc wait:100 Esc");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_EQ(run.dumps.size(), 3u);
  EXPECT_EQ(run.dumps[0].trimmed_row(9), menu_heading);
  EXPECT_EQ(run.dumps[1].trimmed_row(3), matcher_title);
  // Back in the menu, with the mark on the program left.
  EXPECT_EQ(run.dumps[2].trimmed_row(9), menu_heading);
  EXPECT_TRUE(marked(run.dumps[2], 13)) << run.dumps[2].screen();
  EXPECT_FALSE(marked(run.dumps[2], 11));
  // The dumps count on, and the log is the whole run's, ended once.
  EXPECT_EQ(run.dumps[2].number, 3);
  EXPECT_EQ(run.events(), (std::vector<std::string>{"start_program matcher", "start_program GOMENU", "end keys"}));
}

TEST(OrreryCommand, TheMenuFindsTheProgramsInTheCommandItself) {
  // Alone in a folder, with nothing on PATH: no program file to be found.
  const orrery::testing::TempFolder temp;
  const fs::path& folder = temp.path();
  fs::copy_file(ORRERY_PATH, folder / "orrery");
  RunOptions options;
  options.env["PATH"] = (folder / "nothing").string();
  const ScriptResult run = orrery::testing::run_script((folder / "orrery").string(), "\"m\" Enter wait:100 snap",
                                                       options);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  EXPECT_EQ(run.dumps.front().trimmed_row(3), matcher_title);
}

// The samples of a WAV file as script mode writes it: 16-bit mono, its data
// chunk right after the format.
std::vector<std::int16_t> wav_samples(const fs::path& path) {
  const std::string bytes = orrery::testing::file_text(path);
  std::vector<std::int16_t> samples;
  if (bytes.size() < 44 || bytes.compare(36, 4, "data") != 0) return samples;
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2) {
    const auto low = static_cast<unsigned char>(bytes[at]);
    const auto high = static_cast<unsigned char>(bytes[at + 1]);
    samples.push_back(static_cast<std::int16_t>(low | (high << 8)));
  }
  return samples;
}

// orrery PROGRAM in script mode, with one setting.
ScriptResult run_program(const std::string& program, const std::string& setting, const std::string& value,
                         const std::string& keys) {
  RunOptions options;
  options.args = {program};
  options.env[setting] = value;
  return orrery::testing::run_script(ORRERY_PATH, keys, options);
}

TEST(OrreryCommand, OneSoundFileForTheWholeRun) {
  // Carols plays, Esc takes it to the menu, whose Esc says goodbye.
  const ScriptResult run = run_program("carols", "ORRERY_SOUND", "wav:run.wav", "wait:3000 Esc wait:500 Esc");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  ASSERT_TRUE(run.logged("start_program GOMENU"));
  ASSERT_EQ(run.end_reason(), "program");
  const std::vector<std::int16_t> samples = wav_samples(fs::path(run.folder) / "run.wav");
  const std::string& last = run.log.back();
  const long long end_ms = std::stoll(last.substr(0, last.find(' ')));
  // From the start of the run to its end, the carol's notes in it.
  EXPECT_EQ(static_cast<long long>(samples.size()), end_ms * 48);
  const std::size_t carols_part = 3000 * 48;
  ASSERT_GE(samples.size(), carols_part);
  EXPECT_TRUE(std::any_of(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(carols_part),
                          [](std::int16_t sample) { return sample != 0; }));
}

TEST(OrreryCommand, AMenuOfItsOwnIsStartedAsAProcessAsBefore) {
  const ScriptResult run = run_program("matcher", "ORRERY_MENU", "true", "wait:100 Esc wait:100 Esc");
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  // Script mode starts no process: the request ends the run.
  EXPECT_EQ(run.events(), (std::vector<std::string>{"start_program GOMENU", "end started"}));
}

TEST(OrreryCommand, TheProgramIsChosenByTheCommandsNameOrItsFirstArgument) {
  const orrery::testing::TempFolder temp;
  const fs::path& folder = temp.path();
  fs::create_symlink(ORRERY_PATH, folder / "matcher");
  const ScriptResult by_name = orrery::testing::run_script((folder / "matcher").string(), "snap");
  RunOptions first_argument;
  first_argument.args = {"clipview"};
  const ScriptResult by_argument = orrery::testing::run_script(ORRERY_PATH, "snap", first_argument);

  ASSERT_EQ(by_name.exit_status, 0) << by_name.stderr_text;
  EXPECT_EQ(by_name.last_dump().trimmed_row(3), matcher_title);
  // clipview with no words opens SAMPLE, as from the menu: its first page.
  ASSERT_EQ(by_argument.exit_status, 0) << by_argument.stderr_text;
  EXPECT_EQ(by_argument.last_dump().mode, 1);
}

// The scripts take the disk's programs from orrery --list: the build's list,
// the menu first, each a program that the command starts by that name.
TEST(OrreryCommand, ListsTheDisksProgramsEachOfWhichItStarts) {
  const auto listed = orrery::testing::run_command({ORRERY_PATH, "--list"}, {}, {{"ORRERY_DISPLAY", "headless"}});
  ASSERT_EQ(listed.status, 0) << listed.err;
  std::string expected;
  for (const std::string_view name : orrery::disk_program_names) expected += std::string(name) + "\n";
  EXPECT_EQ(listed.out, expected);
  EXPECT_EQ(listed.out.substr(0, listed.out.find('\n')), "gomenu");
  for (const std::string_view name : orrery::disk_program_names) {
    const auto version =
        orrery::testing::run_command({ORRERY_PATH, std::string(name), "--version"}, {}, {{"ORRERY_DISPLAY", "headless"}});
    EXPECT_EQ(version.status, 0) << name << ": " << version.err;
    EXPECT_EQ(version.out.rfind(std::string(name) + " (Orrery) ", 0), 0u) << name << ": " << version.out;
  }
}

}  // namespace
