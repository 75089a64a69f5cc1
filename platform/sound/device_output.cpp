// The sound device through SDL2's audio subsystem. The program's thread
// queues spans of samples in a ring; SDL's audio thread takes them in its
// callback, which renders them and counts what it has played: that count is
// the clock that foreground music waits for. The callback never blocks and
// never allocates; with nothing queued it plays silence.
#include "platform/sound/device_output.h"

#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

#include "orrery_module_build.h"
#include "platform/sound/clocked_output.h"
#include "platform/sound/sound_ring.h"
#include "platform/sound/square_synth.h"

namespace orrery {

namespace {

// 1,024 samples are 21.3 ms at 48,000 a second: the audio thread wakes 47
// times a second (buffers of 10 ms woke it 97 times). A note silenced by a
// key (Space or Esc during music) is rendered silent in the device's next
// buffer, then heard after the buffer a sound card still holds: at most two
// buffers and the 2 ms ramp, about 45 ms, inside the 50 ms in which a key
// must act (bench/music measures it). Buffers of 40 ms, waking half as
// often, take up to 83 ms. SDL's test drivers (dummy, disk) keep time only
// with a power of two: 1,920 ran their clock 5 % slow.
constexpr int buffer_samples = 1024;
// How many buffers of a foreground string are left to the device when play
// hands back: the one it may be rendering, the next, and one more for a
// program that wakes a little late, so the next string is queued before the
// device reaches this one's last ramp.
constexpr double join_lead_buffers = 3;
// How many of its last buffers a device may still be playing when closed.
constexpr std::int64_t drain_buffers = 3;
// Room for the longest background strings; a longer one waits for room.
constexpr std::size_t ring_capacity = 4096;

// While SDL and the sound libraries below it look for a device, the ALSA
// library writes its complaints straight to standard error, which in the
// terminal is the screen. They go nowhere instead; the reason is kept from
// SDL's error.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
    const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) ::dup2(null, STDERR_FILENO);
    if (null >= 0) ::close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

// SDL's own log (the disk driver's warning, a device lost) would also reach
// the screen: it is dropped while the device is in use.
void drop_log_message(void*, int, SDL_LogPriority, const char*) {}

struct Span {
  double frequency_hz = 0;
  std::int64_t samples = 0;
};

class DeviceOutput final : public SoundOutput {
 public:
  DeviceOutput(float amplitude, SoundClock clock)
      : clock_(std::move(clock)), amplitude_(amplitude), ring_(ring_capacity), synth_(amplitude) {}
  ~DeviceOutput() override { close(); }
  DeviceOutput(const DeviceOutput&) = delete;
  DeviceOutput& operator=(const DeviceOutput&) = delete;

  bool open(std::string& why) {
    SDL_LogGetOutputFunction(&previous_log_, &previous_log_data_);
    SDL_LogSetOutputFunction(drop_log_message, nullptr);
    QuietStandardError quiet;
    // The terminal back end answers Ctrl-C and SIGTERM itself.
    if (SDL_WasInit(0) == 0) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "Orrery");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      why = SDL_GetError();
      SDL_LogSetOutputFunction(previous_log_, previous_log_data_);
      return false;
    }
    SDL_AudioSpec want{};
    want.freq = sample_rate_hz;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = buffer_samples;
    want.callback = &DeviceOutput::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // SDL converts to whatever the device takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
      why = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      SDL_LogSetOutputFunction(previous_log_, previous_log_data_);
      return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
  }

  bool queue(const Sound& sound) override {
    if (lost()) return silent_->queue(sound);
    if (device_ == 0) return true;
    // Each span ends where the music's running time ends, rounded once, so
    // that lengths never drift however many notes are played.
    const double end_ms = queued_ms_ + sound.duration_ms;
    const std::int64_t samples = sample_at(end_ms) - sample_at(queued_ms_);
    if (samples <= 0) {
      queued_ms_ = end_ms;
      return true;
    }
    if (!ring_.push({sound.frequency_hz, samples})) return false;
    queued_ms_ = end_ms;
    queued_samples_ += samples;
    return true;
  }

  double pending_ms() override {
    if (lost()) return silent_->pending_ms();
    const std::int64_t played = played_samples_.load(std::memory_order_acquire);
    return static_cast<double>(std::max<std::int64_t>(0, queued_samples_ - played)) * 1000.0 / sample_rate_hz;
  }

  void stop() override {
    if (silent_) silent_->stop();
    if (device_ == 0) return;
    // Holding the callback off for a moment is the one safe way to take
    // the ring from its consumer.
    SDL_LockAudioDevice(device_);
    ring_.clear();
    current_ = {};
    played_samples_.store(queued_samples_, std::memory_order_release);
    SDL_UnlockAudioDevice(device_);
  }

  void close() override {
    if (silent_) silent_->close();
    if (device_ == 0) return;
    // A tone cut off dies away over the ramp, and what the device still
    // holds of the wave plays out, before the device goes: closing it
    // mid-wave would click.
    stop();
    if (recently_audible()) SDL_Delay(drain_buffers * buffer_samples * 1000 / sample_rate_hz + 5);
    QuietStandardError quiet;
    SDL_CloseAudioDevice(device_);
    device_ = 0;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    SDL_LogSetOutputFunction(previous_log_, previous_log_data_);
  }

  double join_lead_ms() override {
    if (lost() || device_ == 0) return 0;
    return join_lead_buffers * buffer_samples * 1000.0 / sample_rate_hz;
  }

  bool idle_device() override { return !lost() && device_ != 0 && pending_ms() <= 0; }

  std::string notice() const override { return silent_ ? silent_->notice() : std::string(); }

 private:
  // A device that goes away (unplugged, its sound server gone) stops SDL
  // calling back, and music waiting for its clock would wait for ever: the
  // rest of the run keeps its time in silence instead, from what was left.
  bool lost() {
    if (silent_) return true;
    if (device_ == 0 || SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED) return false;
    const double left_ms = static_cast<double>(std::max<std::int64_t>(0, queued_samples_ - played_samples_.load())) *
                           1000.0 / sample_rate_hz;
    silent_ = std::make_unique<ClockedOutput>(clock_, nullptr, amplitude_,
                                              "the sound device was lost, so the rest of the music was silent");
    silent_->queue({0, left_ms});
    return true;
  }

  bool recently_audible() const {
    return fills_.load(std::memory_order_acquire) - last_audible_fill_.load(std::memory_order_acquire) < drain_buffers;
  }

  static std::int64_t sample_at(double time_ms) { return std::llround(time_ms * sample_rate_hz / 1000.0); }

  static void callback(void* self, Uint8* stream, int length_bytes) {
    static_cast<DeviceOutput*>(self)->fill(reinterpret_cast<float*>(stream),
                                           static_cast<std::size_t>(length_bytes) / sizeof(float));
  }

  void fill(float* out, std::size_t count) {
    std::size_t done = 0;
    while (done < count) {
      if (current_.samples == 0) {
        const Span* next = ring_.front();
        if (next == nullptr) {
          // Nothing queued: silence (a sound that expected a join dies away).
          synth_.render(out + done, count - done, 0, 0, false);
          break;
        }
        current_ = *next;
        ring_.pop();
      }
      const std::size_t n = static_cast<std::size_t>(std::min<std::int64_t>(current_.samples, static_cast<std::int64_t>(count - done)));
      const Span* after = ring_.front();
      synth_.render(out + done, n, current_.frequency_hz, current_.samples, after != nullptr && after->frequency_hz > 0);
      current_.samples -= static_cast<std::int64_t>(n);
      done += n;
      played_samples_.fetch_add(static_cast<std::int64_t>(n), std::memory_order_release);
    }
    const std::int64_t fill = fills_.load(std::memory_order_relaxed) + 1;
    for (std::size_t i = 0; i < count; ++i) {
      if (out[i] != 0.0f) {
        last_audible_fill_.store(fill, std::memory_order_release);
        break;
      }
    }
    fills_.store(fill, std::memory_order_release);
  }

  SoundClock clock_;
  float amplitude_ = 0;
  std::unique_ptr<ClockedOutput> silent_;  // once the device is lost
  SDL_AudioDeviceID device_ = 0;
  SDL_LogOutputFunction previous_log_ = nullptr;
  void* previous_log_data_ = nullptr;
  SoundRing<Span> ring_;
  // The program's thread only.
  double queued_ms_ = 0;
  std::int64_t queued_samples_ = 0;
  // The callback only (or while it is held off).
  SquareSynth synth_;
  Span current_;
  // Written by the callback, read by the program.
  std::atomic<std::int64_t> played_samples_{0};
  std::atomic<std::int64_t> fills_{0};
  // Starts far enough back that a device that has played nothing closes at once.
  std::atomic<std::int64_t> last_audible_fill_{-drain_buffers};
};

}  // namespace

std::unique_ptr<SoundOutput> open_sound_device(float amplitude, SoundClock clock, std::string& why) {
  auto device = std::make_unique<DeviceOutput>(amplitude, std::move(clock));
  if (!device->open(why)) return nullptr;
  return device;
}

extern "C" const SoundDeviceModule orrery_sound_device_module{ORRERY_MODULE_HEADER, &open_sound_device};

}  // namespace orrery
