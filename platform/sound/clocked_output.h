// An output that keeps time by a clock it is given (the back end's: virtual
// in script mode, the wall clock otherwise) instead of a device: the sounds
// pass in silence, or are written as samples to a WAV file that follows the
// clock from the start of the run, with silence where nothing sounds.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "platform/sound/sound_output.h"
#include "platform/sound/square_synth.h"
#include "platform/sound/wav_file.h"

namespace orrery {

class ClockedOutput final : public SoundOutput {
 public:
  // No file: silence. notice: why there is no device, or "".
  ClockedOutput(SoundClock clock, std::unique_ptr<WavFile> file, float amplitude, std::string notice = {});
  ~ClockedOutput() override;

  bool queue(const Sound& sound) override;
  double pending_ms() override;
  void update() override;
  void stop() override;
  void close() override;
  std::string notice() const override;

 private:
  // A tone on the file's timeline, in samples from the start of the run.
  struct Span {
    std::int64_t start = 0;
    std::int64_t end = 0;
    double frequency_hz = 0;
  };
  void render_until(std::int64_t target);

  SoundClock clock_;
  std::unique_ptr<WavFile> file_;
  SquareSynth synth_;
  std::string notice_;
  double end_ms_ = 0;  // when the last sound queued ends
  std::deque<Span> spans_;
  std::int64_t rendered_ = 0;  // samples written so far
  bool closed_ = false;
};

}  // namespace orrery
