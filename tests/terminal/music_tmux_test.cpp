// Music in the terminal back end, end to end: the music player runs in a
// detached tmux session with SDL's test drivers in place of a sound card
// ("disk" writes what the device plays to a file), so no test makes a sound.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"
#include "tests/support/tmux_pane.h"

namespace {

namespace fs = std::filesystem;

using orrery::testing::eventually;

// The shared runner, with the output handed back where a caller asks for it.
int run(const std::vector<std::string>& args, std::string* output = nullptr) {
  orrery::testing::CommandResult result = orrery::testing::run_command(args);
  if (output != nullptr) *output = std::move(result.out);
  return result.status;
}

std::string read_file(const fs::path& path) { return orrery::testing::file_text(path); }

// The player in a tmux session of its own, its standard error and exit
// status kept in files of a fresh folder.
class PlayerPane : public ::testing::Test {
 protected:
  void SetUp() override {
    if (run({"tmux", "-V"}) != 0) GTEST_SKIP() << "tmux is not installed";
    socket_ = "orrery-music-" + std::to_string(getpid());
  }
  void TearDown() override {
    if (!socket_.empty()) tmux({"kill-server"});
  }

  int tmux(std::vector<std::string> args, std::string* output = nullptr) const {
    args.insert(args.begin(), {"tmux", "-L", socket_, "-f", "/dev/null"});
    return run(args, output);
  }

  void start(const std::string& environment, const std::string& music) {
    const std::string command = "env ORRERY_PLAYER_REPORT=" + (folder_ / "report").string() + " " + environment +
                                " " ORRERY_MUSIC_PLAYER " '" + music + "' 2> " +
                                (folder_ / "stderr").string() + "; echo $? > " + (folder_ / "status").string() +
                                "; sleep 60";
    ASSERT_EQ(tmux({"new-session", "-d", "-x", "80", "-y", "25", "-e", "LANG=C.UTF-8", "-e",
                    "ORRERY_DISPLAY=terminal", "-c", folder_.string(), command}),
              0);
    ASSERT_TRUE(eventually([&] { return screen().find("Orrery music player") != std::string::npos; })) << screen();
  }

  std::string screen() const {
    std::string text;
    tmux({"capture-pane", "-p"}, &text);
    return text;
  }

  // The exit status once the player has ended, or -1.
  int status() const {
    std::string text;
    if (!eventually([&] { return (text = read_file(folder_ / "status")).ends_with("\n"); })) return -1;
    return std::stoi(text);
  }

  orrery::testing::TempFolder temp_;
  const fs::path folder_ = temp_.path();
  std::string socket_;
};

TEST_F(PlayerPane, ControlCDuringANoteEndsTheProgramAndSilencesTheSoundAtOnce) {
  if (!ORRERY_BUILD_HAS_SOUND_DEVICE) GTEST_SKIP() << "this build has no sound device";
  const fs::path raw = folder_ / "device.raw";
  // One whole note at tempo 32: 7.5 seconds.
  start("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string(), "t32mlo3a1");
  const auto bytes_after_ms = [](double ms) { return static_cast<std::uintmax_t>(ms * 48 * sizeof(float)); };
  ASSERT_TRUE(eventually([&] { return fs::exists(raw) && fs::file_size(raw) > bytes_after_ms(300); }));
  tmux({"send-keys", "C-c"});
  EXPECT_EQ(status(), 130);
  EXPECT_EQ(read_file(folder_ / "stderr"), "");

  const std::string bytes = read_file(raw);
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  ASSERT_LT(bytes.size(), bytes_after_ms(7500)) << "the note was not cut short";
  float loudest = 0;
  for (const float s : samples) loudest = std::max(loudest, std::fabs(s));
  EXPECT_GT(loudest, 0.2f);
  // The device's last samples are silence: the tone died away before it closed.
  ASSERT_GT(samples.size(), 480u);
  for (std::size_t i = samples.size() - 480; i < samples.size(); ++i) ASSERT_EQ(samples[i], 0.0f) << i;
}

TEST_F(PlayerPane, ForegroundStringsFollowOneAnotherOnTheDeviceWithoutAGap) {
  if (!ORRERY_BUILD_HAS_SOUND_DEVICE) GTEST_SKIP() << "this build has no sound device";
  // Quarters at tempo 140 (428.57 ms) end inside the device's buffers, and legato carries over from one play to the next: the three
  // strings are one unbroken wave, with no break where one play returned
  // and the next began.
  const fs::path raw = folder_ / "device.raw";
  start("SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=" + raw.string(), "mlt140o3c4|d4|e4");
  ASSERT_TRUE(eventually([&] { return screen().find("played") != std::string::npos; })) << screen();
  tmux({"send-keys", "Escape"});
  EXPECT_EQ(status(), 0);
  const std::string bytes = read_file(raw);
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  std::size_t first = 0;
  while (first < samples.size() && samples[first] == 0.0f) ++first;
  const std::size_t length = 3 * 20'571;  // three quarters at 140, in samples
  ASSERT_GE(samples.size(), first + length);
  // The level in every half millisecond from the end of the first ramp to
  // the start of the last.
  for (std::size_t at = first + 96; at + 24 <= first + length - 96; at += 24) {
    float loudest = 0;
    for (std::size_t i = at; i < at + 24; ++i) loudest = std::max(loudest, std::fabs(samples[i]));
    ASSERT_GT(loudest, 0.2f) << "the sound breaks " << static_cast<double>(at - first) / 48 << " ms in";
  }
}

TEST_F(PlayerPane, TheDeviceIsClosedWhileTheProgramWaitsPollsOrPauses) {
  if (!ORRERY_BUILD_HAS_SOUND_DEVICE) GTEST_SKIP() << "this build has no sound device";
  const std::string socket = socket_;
  for (const std::string way : {"wait", "poll", "pause"}) {
    SCOPED_TRACE(way);
    socket_ = socket + "-" + way;
    std::filesystem::remove(folder_ / "status");
    start("SDL_AUDIODRIVER=dummy ORRERY_PLAYER_WAIT=" + way, "t255l64cde");
    ASSERT_TRUE(eventually([&] { return screen().find("played") != std::string::npos; })) << screen();
    const std::string report = read_file(folder_ / "report");
    ASSERT_EQ(report.rfind("pid ", 0), 0u) << report;
    const fs::path tasks = fs::path("/proc") / report.substr(4, report.find('\n') - 4) / "task";
    // Only the program's own thread is left: no audio thread wakes while it
    // waits (at once), or while it polls or pauses (after a second without
    // sound).
    EXPECT_TRUE(eventually([&] {
      return std::distance(fs::directory_iterator(tasks), fs::directory_iterator()) == 1;
    }));
    tmux({"send-keys", "Escape"});
    EXPECT_EQ(status(), 0);
    tmux({"kill-server"});
  }
}

TEST_F(PlayerPane, WithoutASoundDeviceTheMusicKeepsItsTimeAndSaysWhyAfterTheScreenIsGone) {
  start("SDL_AUDIODRIVER=no-such-driver", "t240l16cdefgab>c");
  ASSERT_TRUE(eventually([&] { return screen().find("played") != std::string::npos; })) << screen();
  tmux({"send-keys", "Escape"});
  EXPECT_EQ(status(), 0);
  // Why, in SDL's words, or the build's where it has no sound device.
  EXPECT_EQ(read_file(folder_ / "stderr"),
            std::string("orrery_music_player: no sound device, so the music was silent: ") +
                (ORRERY_BUILD_HAS_SOUND_DEVICE ? "Audio target 'no-such-driver' not available"
                                               : "this build has no sound device output") +
                "\n");
}

}  // namespace
