// The sound device through SDL2's own test drivers, so that the device code
// runs where the machine has no sound card: "disk" writes what the device is
// given to a file, in real time; an unknown driver makes the device fail.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <vector>

#include "platform/sound/sound_output.h"
#include "platform/tests/test_support.h"

namespace orrery {
namespace {

using testing::TempFolder;

double wall_ms() {
  static const auto start = std::chrono::steady_clock::now();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Waits as foreground music does: for as long as the output says is left.
void wait_until_played(SoundOutput& output) {
  for (double left_ms; (left_ms = output.pending_ms()) > 0;) {
    std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(left_ms));
  }
}

std::vector<float> read_floats(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<float> samples;
  float value = 0;
  while (in.read(reinterpret_cast<char*>(&value), sizeof value)) samples.push_back(value);
  return samples;
}

// The stretches of samples louder than a whisper, as [first, last] pairs,
// split where at least gap_samples are quiet.
std::vector<std::pair<std::size_t, std::size_t>> sounding_stretches(const std::vector<float>& samples,
                                                                    std::size_t gap_samples) {
  std::vector<std::pair<std::size_t, std::size_t>> stretches;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (std::fabs(samples[i]) < 1e-3f) continue;
    if (stretches.empty() || i - stretches.back().second > gap_samples) {
      stretches.push_back({i, i});
    } else {
      stretches.back().second = i;
    }
  }
  return stretches;
}

// Rising zero crossings between first and last, interpolated between samples.
double measured_frequency_hz(const std::vector<float>& samples, std::size_t first, std::size_t last) {
  double first_crossing = -1;
  double last_crossing = -1;
  int crossings = 0;
  for (std::size_t i = first; i < last; ++i) {
    if (samples[i] < 0 && samples[i + 1] >= 0) {
      const double at = static_cast<double>(i) + samples[i] / (samples[i] - samples[i + 1]);
      if (first_crossing < 0) first_crossing = at;
      last_crossing = at;
      ++crossings;
    }
  }
  return (crossings - 1) * sample_rate_hz / (last_crossing - first_crossing);
}

TEST(SoundDevice, PlaysTheQueueAtItsPitchAndLengthAndCountsWhatItHasPlayed) {
  TempFolder folder(TempFolder::Use::work_in);
  const auto raw = folder.path() / "device.raw";
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  Settings settings;
  auto output = make_sound_output(settings, false, wall_ms);
  ASSERT_EQ(output->notice(), "");

  ASSERT_TRUE(output->queue({440, 200}));
  ASSERT_TRUE(output->queue({0, 50}));
  ASSERT_TRUE(output->queue({660, 100}));
  EXPECT_GT(output->pending_ms(), 300);
  wait_until_played(*output);
  EXPECT_EQ(output->pending_ms(), 0);
  output->close();

  const std::vector<float> samples = read_floats(raw);
  const auto stretches = sounding_stretches(samples, 48);
  ASSERT_EQ(stretches.size(), 2u);
  const struct {
    double frequency_hz;
    double duration_ms;
  } expected[] = {{440, 200}, {660, 100}};
  for (std::size_t i = 0; i < 2; ++i) {
    const auto [first, last] = stretches[i];
    EXPECT_NEAR(static_cast<double>(last + 1 - first) * 1000 / sample_rate_hz, expected[i].duration_ms, 1.0) << i;
    EXPECT_NEAR(measured_frequency_hz(samples, first, last), expected[i].frequency_hz,
                expected[i].frequency_hz * 0.005)
        << i;
  }
  // The gap between them is the silence that was queued.
  EXPECT_NEAR(static_cast<double>(stretches[1].first - stretches[0].second - 1) * 1000 / sample_rate_hz, 50, 1.0);
  float peak = 0;
  for (const float s : samples) peak = std::max(peak, std::fabs(s));
  EXPECT_NEAR(peak, 0.25f, 0.03f) << "a quarter of full scale at the default volume";
}

TEST(SoundDevice, StopSilencesAtOnceAndEmptiesTheQueue) {
  TempFolder folder(TempFolder::Use::work_in);
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  Settings settings;
  auto output = make_sound_output(settings, false, wall_ms);
  ASSERT_EQ(output->notice(), "");
  ASSERT_TRUE(output->queue({440, 60'000}));
  output->stop();
  EXPECT_EQ(output->pending_ms(), 0);
  ASSERT_TRUE(output->queue({440, 20}));
  EXPECT_GT(output->pending_ms(), 0);
  wait_until_played(*output);
}

TEST(SoundDevice, WithoutADeviceTheMusicKeepsItsTimeInSilenceAndSaysWhy) {
  ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  Settings settings;
  auto output = make_sound_output(settings, false, wall_ms);
  const std::string notice = output->notice();
  EXPECT_EQ(notice.rfind("no sound device, so the music was silent: ", 0), 0u) << notice;
  EXPECT_GT(notice.size(), std::string("no sound device, so the music was silent: ").size()) << notice;
  ASSERT_TRUE(output->queue({440, 100}));
  ASSERT_TRUE(output->queue({0, 100}));
  const double pending_ms = output->pending_ms();
  EXPECT_GT(pending_ms, 100);
  EXPECT_LE(pending_ms, 200);
  wait_until_played(*output);
  EXPECT_EQ(output->pending_ms(), 0);
}

}  // namespace
}  // namespace orrery
