// The sound output of a whole run: one for every program that runs in turn
// on the same back end, so that a sound file covers the run and a device is
// not opened again at each hand-over. The speaker of each program plays on it.
#pragma once

#include <memory>
#include <string>

#include "platform/backend.h"
#include "platform/sound/sound_output.h"

namespace orrery {

class RunSound {
 public:
  // The clock is the back end's, which outlives this output.
  explicit RunSound(Backend& backend) : backend_(backend) {}
  ~RunSound() { close(); }
  RunSound(const RunSound&) = delete;
  RunSound& operator=(const RunSound&) = delete;

  // The output open now, made as the settings name it when none is: the
  // device at the first sound, a sound file at the start.
  SoundOutput& open(const Settings& settings);
  // The output open now, or null.
  SoundOutput* current() const { return output_.get(); }
  // An idle device is given back until the next sound opens it again.
  void release();
  // The run ends: silence, the sound file completed, the device given back.
  void close();
  // Why the music was silent or its file incomplete; "" when nothing went wrong.
  std::string notice() const { return output_ ? output_->notice() : notice_; }

 private:
  Backend& backend_;
  std::unique_ptr<SoundOutput> output_;
  std::string notice_;  // the closed output's
};

}  // namespace orrery
