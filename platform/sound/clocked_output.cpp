// The clocked output: sounds are placed on the clock when queued, and the
// file is written up to the clock's present whenever the output is asked
// anything, in blocks of a fixed size, so that memory stays small however
// long the run.
#include "platform/sound/clocked_output.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace orrery {

namespace {

std::int64_t sample_at(double time_ms) { return std::llround(time_ms * sample_rate_hz / 1000.0); }

}  // namespace

ClockedOutput::ClockedOutput(SoundClock clock, std::unique_ptr<WavFile> file, float amplitude, std::string notice)
    : clock_(std::move(clock)), file_(std::move(file)), synth_(amplitude), notice_(std::move(notice)) {}

ClockedOutput::~ClockedOutput() { close(); }

bool ClockedOutput::queue(const Sound& sound) {
  if (closed_) return true;
  update();
  const double start_ms = std::max(clock_(), end_ms_);
  end_ms_ = start_ms + sound.duration_ms;
  // Only tones are kept: what lies between them is silence.
  if (file_ && sound.frequency_hz > 0) {
    const Span span{sample_at(start_ms), sample_at(end_ms_), sound.frequency_hz};
    if (span.end > span.start) spans_.push_back(span);
  }
  return true;
}

double ClockedOutput::pending_ms() {
  update();
  return std::max(0.0, end_ms_ - clock_());
}

void ClockedOutput::update() {
  if (!file_ || closed_) return;
  std::int64_t target = sample_at(clock_());
  // Whether the last tone dies away or joins the next one is decided over
  // its last ramp, and a foreground string returns exactly at its end,
  // before the program has queued what follows: the ramp waits until the
  // clock has gone past the tone, so that a legato line carried into the
  // next string stays one wave.
  if (!spans_.empty() && target <= spans_.back().end) {
    target = std::min(target, spans_.back().end - SquareSynth::ramp_samples);
  }
  render_until(target);
}

void ClockedOutput::render_until(std::int64_t target) {
  std::array<float, 1024> block{};
  while (rendered_ < target) {
    std::int64_t limit = target;
    double frequency_hz = 0;
    std::int64_t left = 0;
    bool next_sounds = false;
    if (!spans_.empty() && spans_.front().start <= rendered_) {
      const Span& span = spans_.front();
      frequency_hz = span.frequency_hz;
      left = span.end - rendered_;
      limit = std::min(limit, span.end);
      next_sounds = spans_.size() > 1 && spans_[1].start == span.end;
    } else if (!spans_.empty()) {
      limit = std::min(limit, spans_.front().start);
    }
    const auto count = static_cast<std::size_t>(std::min<std::int64_t>(limit - rendered_, block.size()));
    synth_.render(block.data(), count, frequency_hz, left, next_sounds);
    file_->append(block.data(), count);
    rendered_ += static_cast<std::int64_t>(count);
    if (!spans_.empty() && spans_.front().end <= rendered_) spans_.pop_front();
  }
}

void ClockedOutput::stop() {
  update();
  end_ms_ = std::min(end_ms_, clock_());
  spans_.clear();
  // A tone cut off here dies away over the ramp instead of clicking.
  if (file_ && !closed_ && !synth_.silent()) render_until(rendered_ + SquareSynth::ramp_samples);
}

void ClockedOutput::close() {
  if (closed_) return;
  stop();
  closed_ = true;
  if (file_) file_->close();
}

std::string ClockedOutput::notice() const {
  if (file_ && !file_->error().empty()) return file_->error();
  return notice_;
}

}  // namespace orrery
