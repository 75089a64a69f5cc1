// The speaker's settings: ORRERY_SOUND names an output, ORRERY_VOLUME a
// level from 0 to 100; anything else is refused with the value in the message.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/base/failure.h"
#include "platform/base/settings.h"
#include "platform/sound/sound_output.h"
#include "platform/tests/test_support.h"

namespace orrery {
namespace {

// Puts one variable at a time into the process environment, reads the settings back through
// settings_from_environment and compares the result or the refusal's message. A Variable holds its
// name set for one scope and removes it at the end, so that the next read sees the default again.
// The tests of the wav file skip the environment: they fill a Settings by hand and expect
// make_sound_output to throw. The notice test sets SDL's driver name instead and drives a whole
// Runtime.
struct Variable {
  Variable(const char* name, const char* value) : name_(name) { ::setenv(name, value, 1); }
  // Removes the name rather than putting an earlier value back.
  ~Variable() { ::unsetenv(name_); }
  // A copy's destructor would unset the name while the first object still counted on it.
  Variable(const Variable&) = delete;
  Variable& operator=(const Variable&) = delete;
  // The pointer is kept, not the characters, so the name must outlive the object; the string
  // literals passed here do.
  const char* name_;
};

std::string refusal(const char* name, const char* value) {
  const Variable variable(name, value);
  try {
    (void)settings_from_environment();
  } catch (const Failure& failure) {
    return failure.what();
  }
  // Returned when nothing was thrown, so a bad value that gets through shows up as a mismatch of
  // texts.
  return "accepted";
}

TEST(SpeakerSettings, SoundIsAutoOffOrAWavFile) {
  EXPECT_EQ(settings_from_environment().sound.way, SoundWay::automatic);
  // Only the first "wav:" is taken off: "wav:wav:x" leaves the path "wav:x".
  const struct {
    const char* value;
    SoundWay way;
    const char* path;
  } good[] = {{"auto", SoundWay::automatic, ""},
              {"off", SoundWay::off, ""},
              {"wav:music.wav", SoundWay::wav, "music.wav"},
              {"wav:a b/c.wav", SoundWay::wav, "a b/c.wav"},
              {"wav:wav:x", SoundWay::wav, "wav:x"}};
  for (const auto& c : good) {
    const Variable sound("ORRERY_SOUND", c.value);
    const SoundSetting read = settings_from_environment().sound;
    EXPECT_EQ(read.way, c.way) << c.value;
    EXPECT_EQ(read.wav_path, c.path) << c.value;
  }
}

TEST(SpeakerSettings, VolumeIsAWholeNumberUpToAHundred) {
  EXPECT_EQ(settings_from_environment().volume, 50);
  const struct {
    const char* value;
    int volume;
  } good[] = {{"0", 0}, {"7", 7}, {"50", 50}, {"100", 100}, {"007", 7}};
  for (const auto& c : good) {
    const Variable volume("ORRERY_VOLUME", c.value);
    EXPECT_EQ(settings_from_environment().volume, c.volume) << c.value;
  }
  // Each breaks the rule in its own way: out of range, a sign, a trailing character, no digits, a
  // leading blank.
  for (const char* bad : {"101", "-1", "50%", "1000", "loud", " 5"}) {
    EXPECT_EQ(refusal("ORRERY_VOLUME", bad),
              "ORRERY_VOLUME must be a whole number from 0 to 100, not '" + std::string(bad) + "'");
  }
  // These three points lie on volume / 200, so 50 gives 0.25 and full volume half of full scale.
  EXPECT_FLOAT_EQ(amplitude_for_volume(50), 0.25f);
  EXPECT_FLOAT_EQ(amplitude_for_volume(100), 0.5f);
  EXPECT_FLOAT_EQ(amplitude_for_volume(0), 0.0f);
}

TEST(SpeakerSettings, AWavFileThatCannotBeMadeIsAFailureNamingIt) {
  Settings settings;
  settings.sound = {SoundWay::wav, "no-such-folder/music.wav"};
  try {
    (void)make_sound_output(settings, true, [] { return 0.0; });
    ADD_FAILURE() << "no failure";
  } catch (const Failure& failure) {
    EXPECT_EQ(std::string(failure.what()),
              "cannot create sound file no-such-folder/music.wav: No such file or directory");
  }
}

TEST(SpeakerSettings, APipeAsTheWavFileIsRefusedWithoutWaiting) {
  // A pipe nobody reads used to hold the open for ever, past Ctrl-C.
  const testing::TempFolder folder(testing::TempFolder::Use::work_in);
  ASSERT_EQ(::mkfifo("unread", 0600), 0);
  ASSERT_EQ(::mkfifo("read", 0600), 0);
  // Without O_NONBLOCK this open would itself wait for a writer. Holding the read end open means
  // that "read" has a reader, so its refusal must come from its being a pipe, not from a missing
  // reader.
  const int reader = ::open("read", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::filesystem::create_directory("folder");
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"unread", "cannot create sound file unread: it is a pipe, not a file"},
      {"read", "cannot create sound file read: it is a pipe, not a file"},
      {"folder", "cannot create sound file folder: Is a directory"},
  };
  for (const auto& c : cases) {
    Settings settings;
    settings.sound = {SoundWay::wav, c.path};
    try {
      (void)make_sound_output(settings, true, [] { return 0.0; });
      ADD_FAILURE() << c.path << ": no failure";
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
  }
  ::close(reader);
}

}  // namespace
}  // namespace orrery

namespace orrery {
namespace {

// A run on the wall clock (as in a terminal), where the speaker looks for
// the sound device.
struct RealTimeBackend : testing::RecordingBackend {
  // RecordingBackend answers true here.
  bool virtual_clock() const override { return false; }
};

TEST(SpeakerNotice, SaysTheBellWasSilentForAProgramThatPlayedNoMusic) {
  const Variable driver("SDL_AUDIODRIVER", "no-such-driver");
  const struct {
    bool music;
    const char* start;
  } cases[] = {
      {false, "no sound device, so the bell was silent: "},
      {true, "no sound device, so the music was silent: "},
  };
  for (const auto& c : cases) {
    auto backend = std::make_unique<RealTimeBackend>();
    Runtime runtime(std::move(backend), Settings{}, {});
    // Both cases sound the tone below; having played music as well is what changes the notice's
    // wording.
    if (c.music) runtime.play("L64 C");
    runtime.sound_tone(50, 0.1f);
    RuntimeControl(runtime).close_speaker();
    const std::string notice = RuntimeControl(runtime).speaker_notice();
    // Compares the start alone, leaving the reason after the colon free.
    EXPECT_EQ(notice.rfind(c.start, 0), 0u) << notice;
  }
}

}  // namespace
}  // namespace orrery
