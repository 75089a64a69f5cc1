// The files of a run compared, outside script mode too: the sound file and
// the printer file are outputs of every run; the key script, the dump and
// the log count only in script mode, which alone uses them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/run_files.h"
#include "platform/base/failure.h"
#include "platform/tests/test_support.h"

namespace orrery {
namespace {

using testing::TempFolder;

std::string refusal(const Settings& settings, bool script_mode) {
  try {
    refuse_shared_files(settings, script_mode);
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "";
}

TEST(RunFiles, OutputsNamingOneFileAreRefusedInEveryMode) {
  TempFolder folder(TempFolder::Use::work_in);
  folder.write("keys.txt", "Enter\n");
  const std::string keys = (folder.path() / "keys.txt").string();
  const std::string printout = (folder.path() / "lpt1.txt").string();
  const auto wav = [](const std::string& path) { return SoundSetting{SoundWay::wav, path}; };
  const SoundSetting off{SoundWay::off, ""};
  const struct {
    const char* what;
    SoundSetting sound;
    std::string printer;
    std::string dump;
    bool script_mode;
    std::string refused;  // the settings named, or "" for none
  } cases[] = {
      {"sound into the printout", wav(printout), printout, "", false, "ORRERY_SOUND and ORRERY_PRINTER"},
      {"sound into the key script", wav(keys), printout, "", true, "ORRERY_KEYS and ORRERY_SOUND"},
      // Outside script mode the key script is not read, nor the dump written.
      {"sound onto an unused key script", wav(keys), printout, "", false, ""},
      {"dump into the printout, unused", off, printout, printout, false, ""},
      {"dump into the printout", off, printout, printout, true, "ORRERY_DUMP and ORRERY_PRINTER"},
      {"a printer command", wav(printout), "|" + printout, "", false, ""},
      {"both to a device", wav("/dev/null"), "/dev/null", "", false, ""},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.keys_path = keys;
    settings.sound = c.sound;
    settings.printer = c.printer;
    settings.dump_path = c.dump;
    const std::string message = refusal(settings, c.script_mode);
    if (c.refused.empty()) {
      EXPECT_EQ(message, "") << c.what;
    } else {
      EXPECT_TRUE(message.starts_with(c.refused + " name one file, ")) << c.what << ": " << message;
    }
  }
  EXPECT_TRUE(std::filesystem::exists(keys));
}

}  // namespace
}  // namespace orrery
