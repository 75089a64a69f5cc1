// The speaker's output, beside the displays: it turns a queue of sounds into
// samples for the system's sound device or a WAV file, or lets their time
// pass in silence, and tells how much of the queue has still to sound.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/base/settings.h"

namespace orrery {

inline constexpr int sample_rate_hz = 48'000;

// A tone of frequency_hz, or silence when the frequency is 0.
struct Sound {
  double frequency_hz = 0;
  double duration_ms = 0;
};

class SoundOutput {
 public:
  virtual ~SoundOutput() = default;

  // Queues a sound to begin when everything queued before it has sounded (or
  // at once when nothing is). False when the queue is full: let some of it
  // sound, then try again.
  virtual bool queue(const Sound& sound) = 0;

  // Milliseconds of the queue not yet played, by this output's own clock.
  virtual double pending_ms() = 0;

  // How much of its queue may still be unplayed when a foreground string
  // hands back to the program. A device renders its buffers ahead of the
  // program: the next string has to be queued while the end of this one is
  // still to be rendered, or it starts only in a later buffer, after a gap,
  // and a legato note carried into it dies away first.
  virtual double join_lead_ms() { return 0; }

  // Time has passed: write out what has sounded meanwhile.
  virtual void update() {}

  // Silences at once and drops the queue.
  virtual void stop() = 0;

  // Silence, a file completed and closed, a device given back: at the end of
  // the run, or for an idle device. Nothing sounds after.
  virtual void close() = 0;

  // Whether this output holds a sound device, open and with nothing left to
  // play, that could be closed until the next sound.
  virtual bool idle_device() { return false; }

  // Why the music was silent or its file incomplete, for one line at the end
  // of the run; "" when nothing went wrong.
  virtual std::string notice() const { return {}; }
};

// Milliseconds since the run started, on the back end's clock.
using SoundClock = std::function<double()>;

// The output named by ORRERY_SOUND: "off" lets the time pass in silence,
// "wav:PATH" writes a WAV file, "auto" opens the system's sound device, or
// falls back to silence (with a notice) when none opens. With a virtual clock
// (script mode) only a WAV file makes samples, on that clock. A WAV file that
// cannot be created is a Failure.
std::unique_ptr<SoundOutput> make_sound_output(const Settings& settings, bool virtual_clock, SoundClock clock);

// The amplitude of the wave, as a share of full scale, at ORRERY_VOLUME:
// a quarter at the default of 50.
float amplitude_for_volume(int volume);

}  // namespace orrery
