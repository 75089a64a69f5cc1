// The player: it parses music strings, queues their notes and silences on
// the sound output, waits for them in the foreground, and in script mode logs
// each one at the moment it starts. The settings of the music carry over from
// one string to the next for the whole run.
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/core/music_parser.h"
#include "platform/core/run_sound.h"

namespace orrery {

// How long a sound device must have had nothing to play before a pause or a
// poll for keys gives it back: a program that beeps between polls or pauses
// then keeps it, and one that has gone quiet lets it go.
inline constexpr double idle_device_release_ms = 1000;

class Speaker final : public ClockTimer {
 public:
  // before_wait is called before the program's time is taken by music, so
  // that the back end shows the screen first. The sound output is the
  // run's, which outlives this speaker.
  Speaker(Backend& backend, RunSound& sound, const Settings& settings, std::function<void()> before_wait);
  ~Speaker() override;
  Speaker(const Speaker&) = delete;
  Speaker& operator=(const Speaker&) = delete;

  void play(const Text& music, KeySink& keys);
  // A tone of sound_tone: in the foreground or background as music is.
  void tone(double frequency_hz, double duration_ms, KeySink& keys);
  // Silences what sounds in the background and drops the queue.
  void stop();
  // The program waits, polls or pauses: a sound device that has had
  // nothing to play for at least idle_for_ms is closed, so that its audio
  // thread does not wake a hundred times a second while the program sits
  // waiting. The next sound opens it again.
  void release_idle_device(double idle_for_ms);
  // The program is about to wait for a key for as long as it takes: the
  // last moments of a foreground string that play left to the device are
  // let sound first, so that the device is idle and can be given back.
  void finish_string_end(KeySink& keys);
  // The program ends: silence at once, and nothing sounds from it after.
  // The run's output stays open for the next program.
  void close();
  // Why the music (or, for a program that only rang tones, the bell) was
  // silent, by the run's output; "" when it was not.
  std::string notice() const;

  double next_due_ms() const override;
  void due() override;

 private:
  SoundOutput& output();
  void queue(const Sound& sound, KeySink& keys);
  void wait_until_played(KeySink& keys);

  Backend& backend_;
  RunSound& sound_;
  Settings settings_;
  std::function<void()> before_wait_;
  MusicSettings music_;
  bool closed_ = false;
  bool music_played_ = false;  // not only tones: the notice speaks of music
  double idle_since_ms_ = -1;  // when the device was first seen idle; -1: not idle

  // Script mode: the sounds queued and not yet logged, each with its start.
  struct Logged {
    double start_ms = 0;
    Sound sound;
  };
  std::deque<Logged> to_log_;
  double log_end_ms_ = 0;
};

}  // namespace orrery
