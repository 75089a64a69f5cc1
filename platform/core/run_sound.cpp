// RunSound: the output made on demand, given back while idle, closed once.
#include "platform/core/run_sound.h"

namespace orrery {

SoundOutput& RunSound::open(const Settings& settings) {
  if (!output_) {
    output_ = make_sound_output(settings, backend_.virtual_clock(), [&backend = backend_] { return backend.now_ms(); });
  }
  return *output_;
}

void RunSound::release() {
  if (!output_) return;
  output_->close();
  output_.reset();
}

void RunSound::close() {
  if (!output_) return;
  output_->close();
  notice_ = output_->notice();
  output_.reset();
}

}  // namespace orrery
