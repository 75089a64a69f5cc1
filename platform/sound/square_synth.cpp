// The square wave with PolyBLEP edges: each jump of the naive square is
// smoothed by a two-sample polynomial step, which removes most of the energy
// that would fold back below the Nyquist frequency as whistles.
#include "platform/sound/square_synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/sound/sound_output.h"

namespace orrery {

namespace {

constexpr double ramp_step = 1.0 / SquareSynth::ramp_samples;

// Above this the third harmonic lies beyond the Nyquist frequency: the
// square's band-limited form is its fundamental alone, a sine.
constexpr double square_limit_hz = sample_rate_hz / 4.0;
// Too close to the Nyquist frequency to be carried at all (and inaudible).
constexpr double audible_limit_hz = 20'000;

double poly_blep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double wave(double phase, double frequency_hz) {
  const double dt = frequency_hz / sample_rate_hz;
  if (frequency_hz >= audible_limit_hz) return 0.0;
  if (frequency_hz >= square_limit_hz) return std::sin(2 * std::numbers::pi * phase);
  double value = phase < 0.5 ? 1.0 : -1.0;
  value += poly_blep(phase, dt);
  double falling = phase + 0.5;
  if (falling >= 1.0) falling -= 1.0;
  value -= poly_blep(falling, dt);
  return value;
}

}  // namespace

void SquareSynth::render(float* out, std::size_t count, double frequency_hz, std::int64_t samples_left,
                         bool next_sounds) {
  const bool sounding = frequency_hz > 0;
  if (sounding) last_frequency_hz_ = frequency_hz;
  for (std::size_t i = 0; i < count; ++i) {
    const auto left_after = static_cast<double>(samples_left - static_cast<std::int64_t>(i) - 1);
    // The level falls just in time to reach silence with the sound's last
    // sample; otherwise it rises towards full while the sound lasts. A sound
    // cut short (stopped, or a join that did not come) ramps down in the
    // silence after it.
    if (sounding && (next_sounds || left_after * ramp_step >= gain_)) {
      gain_ = std::min(1.0, gain_ + ramp_step);
    } else {
      gain_ = std::max(0.0, gain_ - ramp_step);
    }
    if (gain_ <= 0) {
      out[i] = 0.0f;
      continue;
    }
    out[i] = static_cast<float>(wave(phase_, last_frequency_hz_) * gain_) * amplitude_;
    phase_ += last_frequency_hz_ / sample_rate_hz;
    if (phase_ >= 1.0) phase_ -= std::floor(phase_);
  }
}

}  // namespace orrery
