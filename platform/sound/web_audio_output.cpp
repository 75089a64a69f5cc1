// The WebAudio output. Each tone is rendered whole when it is queued and
// handed to the page as one buffer, placed on the audio clock right after
// what was queued before it, so that a string of notes sounds without a gap
// and its timing is the audio clock's. A tone's last ramp is a buffer of its
// own: when the next tone joins it (legato), that ramp is taken back and the
// wave runs on unbroken, as in the other outputs. Until the page's audio runs
// (a browser starts it only after the reader acts) the music keeps its time
// by the back end's clock, in silence. The page's audio runs only while an
// output holds it: released as an idle device is, it sleeps, and the next
// output wakes it; the audio clock stands still meanwhile, so a note queued
// while it wakes waits for it rather than being lost.
#include "platform/sound/web_audio_output.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/sound/square_synth.h"

namespace orrery {
namespace {

// The audio clock in milliseconds, or a negative number while audio is not
// running.
EM_JS(double, web_audio_now_ms, (), { return Module.orrery.audioNowMs(); });

// Schedules count samples (48,000 a second) at start_ms on the audio clock,
// or at the clock's present as they are scheduled when start_ms is negative;
// a handle for web_audio_cancel.
EM_JS(int, web_audio_play, (const float* samples, int count, double start_ms),
      { return Module.orrery.audioPlay(HEAPF32.subarray(samples >> 2, (samples >> 2) + count), start_ms); });

// Where the last samples scheduled start on the audio clock, in milliseconds.
EM_JS(double, web_audio_started_ms, (), { return Module.orrery.audioStartedMs(); });

EM_JS(void, web_audio_cancel, (int handle), { Module.orrery.audioCancel(handle); });

// Silences everything from now on.
EM_JS(void, web_audio_stop, (), { Module.orrery.audioStop(); });

// An output holds the page's audio, which runs (once the browser lets it)
// until the output releases it.
EM_JS(void, web_audio_hold, (), { Module.orrery.audioHold(); });
EM_JS(void, web_audio_release, (), { Module.orrery.audioRelease(); });

// The tone as the output placed it, for the page's record of the notes.
EM_JS(void, web_audio_note, (double start_ms, double frequency_hz, double duration_ms),
      { Module.orrery.audioNote(start_ms, frequency_hz, duration_ms); });

// A ramp still to come must be this far ahead of the audio clock to be taken
// back: a buffer about to start may already be on its way.
constexpr double take_back_margin_ms = 20;

// A foreground string hands back to the program this long before its end,
// so that the next string is queued while this one still sounds and starts
// exactly at its end: a browser's timers and audio clock move in steps of
// a few milliseconds, and a string queued after the end starts late.
constexpr double string_join_lead_ms = 60;

// Where a string begun in silence is placed: at the audio clock's present
// as its first buffer is scheduled, not as the tone was asked for. The clock
// moves in steps of the browser's output buffer (10.7 ms at 48 kHz in
// Chromium), and rendering a tone takes time on a busy machine: a time read
// before it may be past when the buffer is scheduled, and the whole string
// would sound late against its first note.
constexpr double at_the_clock = -1;

std::int64_t samples_for(double duration_ms) { return std::llround(duration_ms * sample_rate_hz / 1000.0); }

class WebAudioOutput final : public SoundOutput {
 public:
  WebAudioOutput(float amplitude, SoundClock clock)
      : clock_(std::move(clock)), amplitude_(amplitude), synth_(amplitude) {
    web_audio_hold();
  }
  ~WebAudioOutput() override { close(); }
  WebAudioOutput(const WebAudioOutput&) = delete;
  WebAudioOutput& operator=(const WebAudioOutput&) = delete;

  bool queue(const Sound& sound) override {
    if (closed_) return true;
    const double now = now_ms();
    const bool joins = end_ms_ > now;
    double start_ms = joins ? end_ms_ : now;
    end_ms_ = start_ms + sound.duration_ms;
    if (!audio_running_) return true;
    const std::int64_t count = samples_for(sound.duration_ms);
    if (count <= 0) {
      if (sound.frequency_hz > 0) web_audio_note(start_ms, sound.frequency_hz, sound.duration_ms);
      return true;
    }
    // A tone right after a tone whose ramp has not begun: the ramp is taken
    // back and rendered again as a join.
    const bool legato = joins && sound.frequency_hz > 0 && tail_handle_ >= 0 && tail_end_ms_ == start_ms &&
                        tail_start_ms_ - now > take_back_margin_ms;
    if (legato) {
      web_audio_cancel(tail_handle_);
      synth_ = before_tail_;
      render(tail_start_ms_, true, tail_frequency_hz_, SquareSynth::ramp_samples, SquareSynth::ramp_samples, true);
    }
    tail_handle_ = -1;
    bool placed = joins;
    if (sound.frequency_hz <= 0) {
      if (!synth_.silent()) place(start_ms, placed, render(start_ms, placed, 0, count, count, false), sound);
      return true;
    }
    // The tone up to its last ramp, then the ramp as a buffer of its own.
    const std::int64_t body = std::max<std::int64_t>(0, count - SquareSynth::ramp_samples);
    const double body_ms = static_cast<double>(body) * 1000.0 / sample_rate_hz;
    if (body > 0) {
      place(start_ms, placed, render(start_ms, placed, sound.frequency_hz, body, count, false), sound);
    }
    before_tail_ = synth_;
    tail_frequency_hz_ = sound.frequency_hz;
    tail_handle_ = render(start_ms + body_ms, placed, sound.frequency_hz, count - body, count - body, false);
    place(start_ms, placed, tail_handle_, sound);
    tail_start_ms_ = start_ms + body_ms;
    tail_end_ms_ = end_ms_;
    web_audio_note(start_ms, sound.frequency_hz, sound.duration_ms);
    return true;
  }

  double pending_ms() override { return std::max(0.0, end_ms_ - now_ms()); }

  double join_lead_ms() override { return string_join_lead_ms; }

  void stop() override {
    const double now = now_ms();
    end_ms_ = std::min(end_ms_, now);
    tail_handle_ = -1;
    if (audio_running_) web_audio_stop();
    synth_ = SquareSynth(amplitude_);
  }

  void close() override {
    if (closed_) return;
    stop();
    closed_ = true;
    web_audio_release();
  }

  // Like a device, the page's audio is given back while nothing sounds.
  bool idle_device() override { return !closed_ && audio_running_ && pending_ms() <= 0; }

 private:
  // The audio clock once audio runs, the back end's before. When audio
  // starts while music is under way, what is left of it keeps its length
  // on the audio clock.
  double now_ms() {
    const double audio_ms = web_audio_now_ms();
    if (audio_ms < 0) return clock_();
    if (!audio_running_) {
      audio_running_ = true;
      end_ms_ = audio_ms + std::max(0.0, end_ms_ - clock_());
    }
    return audio_ms;
  }

  // Renders count samples of a tone (frequency 0: the die-away of the last
  // one) of which samples_left remain, and schedules them at start_ms, or,
  // while the sound is not yet placed, at the audio clock's present.
  int render(double start_ms, bool placed, double frequency_hz, std::int64_t count, std::int64_t samples_left,
             bool next_sounds) {
    if (count <= 0) return -1;
    samples_.resize(static_cast<std::size_t>(count));
    synth_.render(samples_.data(), samples_.size(), frequency_hz, samples_left, next_sounds);
    return web_audio_play(samples_.data(), static_cast<int>(count), placed ? start_ms : at_the_clock);
  }

  // Once a sound not yet placed has its first buffer scheduled (a handle),
  // it starts where that buffer went, and ends its length after.
  void place(double& start_ms, bool& placed, int handle, const Sound& sound) {
    if (placed || handle < 0) return;
    placed = true;
    start_ms = web_audio_started_ms();
    end_ms_ = start_ms + sound.duration_ms;
  }

  SoundClock clock_;
  float amplitude_ = 0;
  SquareSynth synth_;
  SquareSynth before_tail_{0};
  std::vector<float> samples_;
  double end_ms_ = 0;  // when the last sound queued ends
  bool audio_running_ = false;
  bool closed_ = false;
  int tail_handle_ = -1;  // the last tone's ramp, while it may still be taken back
  double tail_start_ms_ = 0;
  double tail_end_ms_ = 0;
  double tail_frequency_hz_ = 0;
};

}  // namespace

std::unique_ptr<SoundOutput> make_web_audio_output(float amplitude, SoundClock clock) {
  return std::make_unique<WebAudioOutput>(amplitude, std::move(clock));
}

}  // namespace orrery
