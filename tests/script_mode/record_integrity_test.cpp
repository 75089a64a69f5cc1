// A script-mode run is never reported good when its record is bad: a dump or
// log that cannot be written fails the run, the key script, dump, log, sound
// file and printer file must be files of their own, and a run refused at the start leaves no earlier
// run's dump and log behind looking like its own.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/support/script_run.h"

namespace {

using orrery::testing::RunOptions;
using orrery::testing::ScriptResult;
using orrery::testing::run_script;

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RecordIntegrity, ADumpOrLogThatCannotBeWrittenFailsTheRun) {
  const struct {
    const char* setting;
    const char* script;
    std::string message;
  } cases[] = {
      {"ORRERY_LOG", "\"a\"", "script_probe: cannot write event log /dev/full: no space left on device\n"},
      {"ORRERY_DUMP", "\"a\"", "script_probe: cannot write dump file /dev/full: no space left on device\n"},
      {"ORRERY_DUMP", "snap \"a\"", "script_probe: cannot write dump file /dev/full: no space left on device\n"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.env = {{c.setting, "/dev/full"}};
    const ScriptResult result = run_script(SCRIPT_PROBE, c.script, options);
    EXPECT_EQ(result.exit_status, 1) << c.setting << " " << c.script;
    EXPECT_EQ(result.stderr_text, c.message) << c.setting << " " << c.script;
  }
}

TEST(RecordIntegrity, KeyScriptDumpAndLogMustBeThreeFiles) {
  const std::string script = "\"a\" snap\n";
  const struct {
    std::string dump;
    std::string log;
    std::string names;
  } cases[] = {
      // The run's folder is work/ beside the key script.
      {"../keys.txt", "log.txt", "ORRERY_KEYS and ORRERY_DUMP"},
      {"dump.txt", "../keys.txt", "ORRERY_KEYS and ORRERY_LOG"},
      {"same.txt", "./same.txt", "ORRERY_DUMP and ORRERY_LOG"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.env = {{"ORRERY_DUMP", c.dump}, {"ORRERY_LOG", c.log}};
    const ScriptResult result = run_script(SCRIPT_PROBE, script, options);
    EXPECT_EQ(result.exit_status, 1) << c.names;
    EXPECT_NE(result.stderr_text.find("script_probe: " + c.names + " name one file, "), std::string::npos)
        << result.stderr_text;
    EXPECT_NE(result.stderr_text.find(
                  ": the key script, the dump, the log, the sound file and the printer file must be different files"),
              std::string::npos)
        << result.stderr_text;
    // The key script is never emptied; a log of its own says why the run stopped.
    EXPECT_EQ(read_file(result.folder + "/../keys.txt"), script) << c.names;
    if (c.log == "log.txt") {
      const std::string log = read_file(result.folder + "/log.txt");
      EXPECT_NE(log.find("0 error ORRERY_KEYS and ORRERY_DUMP name one file"), std::string::npos) << log;
      EXPECT_NE(log.find("0 end error\n"), std::string::npos) << log;
    }
  }
}

// The sound file and the printer file are outputs as the dump and the log
// are: one naming another of the run's files is refused before anything is
// written, and the file it names keeps its bytes.
TEST(RecordIntegrity, TheSoundAndPrinterFilesMustBeFilesOfTheirOwn) {
  const std::string script = "\"a\" snap\n";
  const struct {
    std::map<std::string, std::string> env;
    std::string names;
    std::string kept;  // a file that keeps what it held
    std::string holds;
  } cases[] = {
      {{{"ORRERY_SOUND", "wav:../keys.txt"}}, "ORRERY_KEYS and ORRERY_SOUND", "../keys.txt", script},
      {{{"ORRERY_PRINTER", "../keys.txt"}}, "ORRERY_KEYS and ORRERY_PRINTER", "../keys.txt", script},
      {{{"ORRERY_LOG", "lpt1.txt"}}, "ORRERY_LOG and ORRERY_PRINTER", "lpt1.txt", "an earlier printout\n"},
      {{{"ORRERY_DUMP", "LPT1.TXT"}, {"ORRERY_PRINTER", "LPT1.TXT"}}, "ORRERY_DUMP and ORRERY_PRINTER", "LPT1.TXT",
       ""},
      {{{"ORRERY_SOUND", "wav:./lpt1.txt"}}, "ORRERY_SOUND and ORRERY_PRINTER", "lpt1.txt", "an earlier printout\n"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.files = {{"lpt1.txt", "an earlier printout\n"}};
    options.env = c.env;
    const ScriptResult result = run_script(SCRIPT_PROBE, script, options);
    EXPECT_EQ(result.exit_status, 1) << c.names;
    EXPECT_NE(result.stderr_text.find("script_probe: " + c.names + " name one file, "), std::string::npos)
        << c.names << ": " << result.stderr_text;
    EXPECT_EQ(read_file(result.folder + "/" + c.kept), c.holds) << c.names;
    EXPECT_EQ(read_file(result.folder + "/lpt1.txt"), "an earlier printout\n") << c.names;
  }
}

TEST(RecordIntegrity, ARefusedSettingLeavesNoEarlierRecordBehind) {
  for (const std::string& clock : {std::string("noon"), std::string(300, '9')}) {
    RunOptions options;
    options.files = {{"old_dump.txt", "=== dump 1 at 0 ms\nan earlier run\n"}, {"old_log.txt", "0 end keys\n"}};
    options.env = {{"ORRERY_CLOCK", clock}, {"ORRERY_DUMP", "old_dump.txt"}, {"ORRERY_LOG", "old_log.txt"}};
    const ScriptResult result = run_script(SCRIPT_PROBE, "\"a\"", options);
    EXPECT_EQ(result.exit_status, 1) << clock;
    EXPECT_NE(result.stderr_text.find("script_probe: ORRERY_CLOCK must be a number of seconds"), std::string::npos)
        << result.stderr_text;
    EXPECT_EQ(read_file(result.folder + "/old_dump.txt"), "") << clock;
    const std::string log = read_file(result.folder + "/old_log.txt");
    EXPECT_TRUE(log.starts_with("0 error ORRERY_CLOCK must be a number of seconds")) << log;
    EXPECT_TRUE(log.ends_with("\n0 end error\n")) << log;
  }
}

TEST(RecordIntegrity, ASoundFileThatCannotBeMadeIsAnErrorInTheLog) {
  const struct {
    const char* sound;
    const char* message;
  } cases[] = {
      {"wav:no-such-folder/music.wav", "cannot create sound file no-such-folder/music.wav: No such file or directory"},
      {"wav:/dev/full", "cannot write sound file /dev/full: No space left on device"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.files = {{"old_dump.txt", "=== dump 1 at 0 ms\nan earlier run\n"}, {"old_log.txt", "0 end keys\n"}};
    options.env = {{"ORRERY_SOUND", c.sound}, {"ORRERY_DUMP", "old_dump.txt"}, {"ORRERY_LOG", "old_log.txt"}};
    const ScriptResult result = run_script(SCRIPT_PROBE, "\"a\"", options);
    EXPECT_EQ(result.exit_status, 1) << c.sound;
    EXPECT_NE(result.stderr_text.find(std::string("script_probe: ") + c.message), std::string::npos)
        << result.stderr_text;
    EXPECT_EQ(read_file(result.folder + "/old_dump.txt"), "") << c.sound;
    EXPECT_EQ(read_file(result.folder + "/old_log.txt"), std::string("0 error ") + c.message + "\n0 end error\n")
        << c.sound;
  }
}

}  // namespace
