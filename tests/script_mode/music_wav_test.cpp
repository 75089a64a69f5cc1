// The sound as a listener would hear it, from the WAV file that script mode
// writes in virtual time (ORRERY_SOUND=wav:PATH): the pitch and length of
// each note, the silences of normal articulation, joins without clicks, the
// level, band-limiting, and a whole file however the run ends.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdint>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

using orrery::testing::RunOptions;
using orrery::testing::ScriptResult;
using orrery::testing::run_script;

constexpr double rate_hz = 48'000;

struct Wav {
  std::string error;  // what is wrong with the header, or ""
  std::vector<double> samples;  // -1 to 1
};

std::uint32_t le32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

std::uint16_t le16(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Reads the file and checks that its header describes it exactly.
Wav read_wav(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  Wav wav;
  if (bytes.size() < 44) return {"shorter than a header: " + std::to_string(bytes.size()) + " bytes", {}};
  if (bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 8, "WAVEfmt ") != 0 || bytes.compare(36, 4, "data") != 0)
    wav.error = "not a RIFF WAVE file with its data chunk after the format";
  else if (le16(bytes, 20) != 1 || le16(bytes, 22) != 1 || le32(bytes, 24) != 48'000 || le16(bytes, 34) != 16)
    wav.error = "not mono 16-bit PCM at 48,000 samples a second";
  else if (le32(bytes, 40) != bytes.size() - 44 || le32(bytes, 4) != bytes.size() - 8)
    wav.error = "sizes in the header (" + std::to_string(le32(bytes, 40)) + " data bytes) do not match the file (" +
                std::to_string(bytes.size()) + " bytes)";
  for (std::size_t at = 44; at + 1 < bytes.size(); at += 2)
    wav.samples.push_back(static_cast<std::int16_t>(le16(bytes, at)) / 32768.0);
  return wav;
}

struct Played {
  ScriptResult result;
  Wav wav;
};

Played play(const std::string& music, const std::string& keys, const std::map<std::string, std::string>& env = {}) {
  RunOptions options;
  options.env = env;
  options.env["PROBE_MUSIC"] = music;
  options.env["ORRERY_SOUND"] = "wav:music.wav";
  Played played{run_script(SCRIPT_PROBE, keys, options), {}};
  played.wav = read_wav(played.result.folder + "/music.wav");
  return played;
}

std::size_t sample_at(double time_ms) { return static_cast<std::size_t>(std::llround(time_ms * rate_hz / 1000)); }

// Stretches louder than a whisper, [first, last], split by quiet of 1 ms or more.
std::vector<std::pair<std::size_t, std::size_t>> sounding(const std::vector<double>& s) {
  std::vector<std::pair<std::size_t, std::size_t>> stretches;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (std::fabs(s[i]) < 1e-3) continue;
    if (stretches.empty() || i - stretches.back().second > 48) stretches.push_back({i, i});
    else stretches.back().second = i;
  }
  return stretches;
}

double length_ms(std::pair<std::size_t, std::size_t> stretch) {
  return static_cast<double>(stretch.second + 1 - stretch.first) * 1000 / rate_hz;
}

// Rising zero crossings over [first, last], interpolated between samples.
double frequency_hz(const std::vector<double>& s, std::size_t first, std::size_t last) {
  double first_at = -1, last_at = -1;
  int crossings = 0;
  for (std::size_t i = first; i < last; ++i) {
    if (s[i] < 0 && s[i + 1] >= 0) {
      const double at = static_cast<double>(i) + s[i] / (s[i] - s[i + 1]);
      if (first_at < 0) first_at = at;
      last_at = at;
      ++crossings;
    }
  }
  return (crossings - 1) * rate_hz / (last_at - first_at);
}

// The magnitude of one frequency over [first, first + count), as a share of
// a sine of amplitude 1.
double magnitude(const std::vector<double>& s, std::size_t first, std::size_t count, double frequency) {
  std::complex<double> sum = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(count));
    sum += w * s[first + i] * std::polar(1.0, -2 * std::numbers::pi * frequency * static_cast<double>(i) / rate_hz);
  }
  return 4 * std::abs(sum) / static_cast<double>(count);  // the Hann window halves the sum
}

double peak(const std::vector<double>& s, std::size_t first, std::size_t last) {
  double p = 0;
  for (std::size_t i = first; i <= last && i < s.size(); ++i) p = std::max(p, std::fabs(s[i]));
  return p;
}

double largest_step(const std::vector<double>& s, std::size_t first, std::size_t last) {
  double step = 0;
  for (std::size_t i = first; i < last && i + 1 < s.size(); ++i) step = std::max(step, std::fabs(s[i + 1] - s[i]));
  return step;
}

TEST(MusicWav, EachNoteAtItsPitchAndLengthWithTheSilencesOfNormalArticulation) {
  // Quarters at 120 under mn: 437.5 ms of sound, then 62.5 ms of silence.
  const Played p = play("o2a o3c e o4a o6b", "\"m\" \"x\"");
  ASSERT_EQ(p.result.exit_status, 0) << p.result.stderr_text;
  ASSERT_EQ(p.wav.error, "");
  // The file runs from 0 to the end of the run, at 2500 ms.
  EXPECT_EQ(p.wav.samples.size(), sample_at(2500));
  const auto stretches = sounding(p.wav.samples);
  const double expected_hz[] = {220.00, 261.63, 329.63, 880.00, 3951.07};
  ASSERT_EQ(stretches.size(), 5u);
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_NEAR(static_cast<double>(stretches[i].first) * 1000 / rate_hz, 500.0 * static_cast<double>(i), 1.0) << i;
    EXPECT_NEAR(length_ms(stretches[i]), 437.5, 1.0) << expected_hz[i];
    EXPECT_NEAR(frequency_hz(p.wav.samples, stretches[i].first, stretches[i].second), expected_hz[i],
                expected_hz[i] * 0.005);
    // The gap of normal articulation is silence, exactly.
    const std::size_t gap_end = sample_at(500.0 * static_cast<double>(i + 1));
    EXPECT_EQ(peak(p.wav.samples, stretches[i].second + 1, gap_end - 1), 0.0) << i;
    EXPECT_NEAR(peak(p.wav.samples, stretches[i].first, stretches[i].second), 0.25, 0.02) << i;
  }
}

TEST(MusicWav, NoNoteClicksAtItsEdgesAndALegatoRunIsOneUnbrokenWave) {
  // Normal articulation (edges into and out of silence), then legato notes
  // whose joins fall wherever the phase happens to be.
  const Played p = play("t150 l8 cegb mn >c< ml cdefgab", "\"m\" \"x\"");
  ASSERT_EQ(p.wav.error, "");
  const auto stretches = sounding(p.wav.samples);
  ASSERT_EQ(stretches.size(), 6u);  // five separate notes, then the legato run
  EXPECT_NEAR(length_ms(stretches[5]), 7 * 200.0, 1.0);
  // The wave's own largest step, in the middle of a sounding note.
  const std::size_t middle = (stretches[0].first + stretches[0].second) / 2;
  const double own_step = largest_step(p.wav.samples, middle - 2000, middle + 2000);
  EXPECT_GT(own_step, 0.05);
  for (const auto& [first, last] : stretches) {
    EXPECT_LE(largest_step(p.wav.samples, first - 48, first + 48), own_step) << "a note starting at " << first;
    EXPECT_LE(largest_step(p.wav.samples, last - 48, last + 48), own_step) << "a note ending at " << last;
  }
  for (int join = 1; join < 7; ++join) {
    const std::size_t at = stretches[5].first + sample_at(200.0 * join);
    EXPECT_LE(largest_step(p.wav.samples, at - 48, at + 48), own_step) << "legato join " << join;
    EXPECT_NEAR(peak(p.wav.samples, at - 48, at + 48), 0.25, 0.02) << "the level holds across join " << join;
  }
}

TEST(MusicWav, LegatoCarriedIntoTheNextStringJoinsItWithoutADip) {
  // Legato carries over from one play to the next, as carols' "Angels We
  // have Heard" relies on: the foreground string returns at the end of its
  // last note, and the next string's first note must take up the same wave
  // rather than the last note dying away and the next rising again.
  const Played p = play("t150 l8 ml cde|fga|b", "\"m\" \"x\"");
  ASSERT_EQ(p.wav.error, "");
  const auto stretches = sounding(p.wav.samples);
  ASSERT_EQ(stretches.size(), 1u);
  EXPECT_NEAR(length_ms(stretches[0]), 7 * 200.0, 1.0);
  for (const int join : {3, 6}) {
    const std::size_t at = stretches[0].first + sample_at(200.0 * join);
    for (std::size_t window = at - 144; window < at + 144; window += 24) {
      EXPECT_NEAR(peak(p.wav.samples, window, window + 23), 0.25, 0.02)
          << "the level holds across the join of two strings after note " << join << ", at sample " << window;
    }
  }
}

TEST(MusicWav, HighNotesDoNotAliasIntoWhistles) {
  // The top note, b of octave 6 (3951 Hz): a plain square's harmonics from
  // the 7th up would fold back below the Nyquist frequency as whistles, the
  // 9th at 12.4 kHz with a ninth of the fundamental's strength.
  const Played tone = play("mlt60o6b1", "\"m\" \"x\"");
  ASSERT_EQ(tone.wav.error, "");
  const std::size_t first = sample_at(100);
  const std::size_t count = 32768;
  const double fundamental = magnitude(tone.wav.samples, first, count, 3951.07);
  EXPECT_GT(fundamental, 0.25);  // the square's fundamental is 4/pi of its level
  for (const int harmonic : {7, 9, 11, 13, 15, 17, 19, 21, 23, 25}) {
    double alias = std::fmod(3951.07 * harmonic, rate_hz);
    if (alias > rate_hz / 2) alias = rate_hz - alias;
    if (alias > 16'000) continue;  // beyond what the ear takes for a whistle
    EXPECT_LT(magnitude(tone.wav.samples, first, count, alias), fundamental * 0.02)
        << "harmonic " << harmonic << " folded to " << alias << " Hz";
  }
}

TEST(MusicWav, VolumeScalesTheLevel) {
  const struct {
    std::string volume;
    double peak;
  } cases[] = {{"0", 0.0}, {"25", 0.125}, {"100", 0.5}};
  for (const auto& c : cases) {
    const Played p = play("mlc", "\"m\" \"x\"", {{"ORRERY_VOLUME", c.volume}});
    ASSERT_EQ(p.wav.error, "") << c.volume;
    EXPECT_NEAR(peak(p.wav.samples, 0, p.wav.samples.size() - 1), c.peak, 0.02) << "volume " << c.volume;
  }
}

TEST(MusicWav, BackgroundMusicFollowsVirtualTimeWithSilenceWhereNothingSounds) {
  // The string plays in the background from 0; the run ends at 1500 ms.
  const Played p = play("mb ml c d", "\"m\" wait:1500 \"x\"");
  ASSERT_EQ(p.wav.error, "");
  EXPECT_EQ(p.wav.samples.size(), sample_at(1500));
  const auto stretches = sounding(p.wav.samples);
  ASSERT_EQ(stretches.size(), 1u);
  EXPECT_NEAR(length_ms(stretches[0]), 1000, 1.0);
}

TEST(MusicWav, TheFileIsWholeHoweverTheRunEnds) {
  const struct {
    std::string name;
    std::string music;
    std::string keys;
    int exit_status;
    double sounded_until_ms;  // the file holds the music up to here at least
  } cases[] = {
      {"the script runs out during background music", "mbcde", "\"m\" wait:300 \"x\"", 0, 300},
      {"start_program during background music", "mbcde", "\"m\" wait:300 \"g\"", 0, 300},
      {"a failure during background music", "mbcde", "\"m\" wait:300 \"f\"", 1, 300},
      // Killed outright: the file holds what was written before, under a
      // header that counts it.
      {"killed by SIGTERM after foreground music", "mfcde", "\"m\" \"T\"", 128 + 15, 1400},
  };
  for (const auto& c : cases) {
    const Played p = play(c.music, c.keys);
    EXPECT_EQ(p.result.exit_status, c.exit_status) << c.name << ": " << p.result.stderr_text;
    EXPECT_EQ(p.wav.error, "") << c.name;
    ASSERT_GE(p.wav.samples.size(), sample_at(c.sounded_until_ms)) << c.name;
    EXPECT_GT(peak(p.wav.samples, sample_at(c.sounded_until_ms - 50), sample_at(c.sounded_until_ms) - 1), 0.2)
        << c.name;
  }
}

}  // namespace
