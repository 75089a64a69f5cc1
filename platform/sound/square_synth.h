// The speaker's wave: a square wave, band-limited so that high notes do not
// alias, whose level ramps up and down over 2 ms at each edge of the sound so
// that no note clicks, and whose phase runs on across a legato join.
#pragma once

#include <cstddef>
#include <cstdint>

namespace orrery {

class SquareSynth {
 public:
  static constexpr int ramp_samples = 96;  // 2 ms at 48,000 samples a second

  explicit SquareSynth(float amplitude) : amplitude_(amplitude) {}

  // Writes count samples of a sound of frequency_hz (0 for silence), of
  // which samples_left remain including these. next_sounds says whether a
  // sound follows this one without a gap: then its end does not ramp down.
  void render(float* out, std::size_t count, double frequency_hz, std::int64_t samples_left, bool next_sounds);

  // Whether the level has reached silence.
  bool silent() const { return gain_ <= 0; }

 private:
  float amplitude_ = 0;
  double phase_ = 0;  // 0 to 1 through one period
  double gain_ = 0;   // 0 to 1, the ramp
  double last_frequency_hz_ = 0;
};

}  // namespace orrery
