// The player. The device opens at the first sound, so that a program that
// never plays pays nothing for it; a WAV file is made at the start, since it
// covers the whole run.
#include "platform/core/speaker.h"

#include <algorithm>
#include <cstdio>
#include <limits>

namespace orrery {

namespace {

// Below this a wait is over: the clocks are doubles, and a remainder of
// rounding must not become a wait of its own.
constexpr double done_ms = 1e-6;

// How long to let a full queue sound before trying to queue again.
constexpr double full_queue_wait_ms = 50;

// The kernel lets a long sleep run late by up to a thousandth of it (timer
// slack, at most 100 ms), so a long wait aims a little early and the last
// few milliseconds are waited for on their own: a 36-second string then
// ends within a millisecond or two instead of 36 late, for two or three
// extra wake-ups. Virtual time needs none of this.
constexpr double early_share = 1.0 / 128;
constexpr double short_wait_ms = 20;

std::string two_decimals(double value) {
  char buffer[64] = {};
  std::snprintf(buffer, sizeof buffer, "%.2f", value);
  return buffer;
}

}  // namespace

Speaker::Speaker(Backend& backend, RunSound& sound, const Settings& settings, std::function<void()> before_wait)
    : backend_(backend), sound_(sound), settings_(settings), before_wait_(std::move(before_wait)) {
  backend_.set_clock_timer(this);
  if (settings_.sound.way == SoundWay::wav) output();
}

Speaker::~Speaker() {
  backend_.set_clock_timer(nullptr);
  close();
}

SoundOutput& Speaker::output() { return sound_.open(settings_); }

void Speaker::play(const Text& music, KeySink& keys) {
  const std::vector<MusicNote> notes = parse_music(music, music_);
  if (closed_) return;
  music_played_ = true;
  if (music_.foreground) before_wait_();
  for (const MusicNote& note : notes) {
    if (note.sound_ms > 0) queue({note.frequency_hz, note.sound_ms}, keys);
    if (note.silent_ms > 0) queue({0, note.silent_ms}, keys);
  }
  if (music_.foreground) wait_until_played(keys);
}

void Speaker::tone(double frequency_hz, double duration_ms, KeySink& keys) {
  if (closed_) return;
  if (music_.foreground) before_wait_();
  queue({frequency_hz, duration_ms}, keys);
  if (music_.foreground) wait_until_played(keys);
}

void Speaker::queue(const Sound& sound, KeySink& keys) {
  SoundOutput& out = output();
  idle_since_ms_ = -1;
  // A background string longer than the device's queue waits for room, as
  // the speaker's own buffer once made it do.
  while (!out.queue(sound)) backend_.pause(std::min(full_queue_wait_ms, std::max(out.pending_ms(), 1.0)), keys);
  if (!backend_.virtual_clock()) return;
  due();
  const double start_ms = std::max(backend_.now_ms(), log_end_ms_);
  log_end_ms_ = start_ms + sound.duration_ms;
  to_log_.push_back({start_ms, sound});
  due();
}

void Speaker::wait_until_played(KeySink& keys) {
  SoundOutput& out = output();
  for (;;) {
    const double remaining_ms = out.pending_ms() - out.join_lead_ms();
    if (remaining_ms <= done_ms) break;
    const bool aim_early = !backend_.virtual_clock() && remaining_ms > short_wait_ms;
    backend_.pause(aim_early ? remaining_ms * (1 - early_share) : remaining_ms, keys);
  }
}

void Speaker::stop() {
  if (SoundOutput* out = sound_.current()) out->stop();
  to_log_.clear();
  log_end_ms_ = std::min(log_end_ms_, backend_.now_ms());
}

void Speaker::finish_string_end(KeySink& keys) {
  SoundOutput* out = sound_.current();
  if (out == nullptr || out->pending_ms() > out->join_lead_ms()) return;
  // The device takes a buffer at a time, so the end may need a second look.
  for (double remaining_ms = 0; (remaining_ms = out->pending_ms()) > done_ms;) backend_.pause(remaining_ms, keys);
}

void Speaker::release_idle_device(double idle_for_ms) {
  SoundOutput* out = sound_.current();
  if (out == nullptr || !out->idle_device()) {
    idle_since_ms_ = -1;
    return;
  }
  const double now_ms = backend_.now_ms();
  if (idle_since_ms_ < 0) idle_since_ms_ = now_ms;
  if (now_ms - idle_since_ms_ < idle_for_ms) return;
  sound_.release();
  idle_since_ms_ = -1;
}

void Speaker::close() {
  if (closed_) return;
  closed_ = true;
  stop();
}

std::string Speaker::notice() const {
  std::string text = sound_.notice();
  // A program that only rang tones (a bell, a buzz) played no music.
  if (!music_played_) {
    for (const std::string_view music : {"the rest of the music", "the music"}) {
      if (const std::size_t at = text.find(music); at != std::string::npos) {
        text.replace(at, music.size(), "the bell");
        break;
      }
    }
  }
  return text;
}

double Speaker::next_due_ms() const {
  return to_log_.empty() ? std::numeric_limits<double>::infinity() : to_log_.front().start_ms;
}

void Speaker::due() {
  const double now_ms = backend_.now_ms();
  while (!to_log_.empty() && to_log_.front().start_ms <= now_ms + done_ms) {
    const Sound& sound = to_log_.front().sound;
    if (sound.frequency_hz > 0) {
      backend_.log_event("tone " + two_decimals(sound.frequency_hz) + " " + two_decimals(sound.duration_ms));
    } else {
      backend_.log_event("rest " + two_decimals(sound.duration_ms));
    }
    to_log_.pop_front();
  }
  if (SoundOutput* out = sound_.current()) out->update();
}

}  // namespace orrery
