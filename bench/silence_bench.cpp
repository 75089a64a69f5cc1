// How soon the sound device falls silent once a program silences it, as a
// program does when it acts on a key during music (Space or Esc): run by
// bench/music, with SDL's dummy driver, which takes buffers in real time as
// a sound card does but plays none.
//
//   orrery_silence_bench [TRIALS [SAMPLES...]]
//
// Each trial starts a long tone, waits a random part of a buffer, and stops
// it as the speaker does (SoundOutput::stop). The device's callback is
// watched (this program's SDL_OpenAudioDevice hands SDL a callback that
// calls the device's own, then looks at what it rendered): the delay runs
// from the stop to the first sample of the silence after the tone's 2 ms
// ramp down, as rendered; a sound card then plays what it still holds,
// about one buffer more, which the figures add. SAMPLES are buffer sizes to
// compare with the device's own (the device is opened with that size in
// place of its own; nothing else changes). The dummy and disk drivers take
// a buffer of a power of two, rounding any other size up to one: a size
// between is measured as the next power of two, refilled by SDL.
#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/base/settings.h"
#include "platform/sound/sound_output.h"

namespace {

double now_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// What the watched callback saw, shared with the trials' thread.
struct Watch {
  SDL_AudioCallback device_callback = nullptr;
  int samples_override = 0;  // 0: the device's own size
  int buffer_samples = 0;    // as opened
  std::atomic<long> buffers{0};
  std::atomic<long> audible_buffers{0};
  // Set by a trial just before it stops the tone; the first buffer after it
  // that ends in silence gives the time of that silence's first sample.
  std::atomic<bool> armed{false};
  std::atomic<double> silent_at_ms{0};
};
Watch watch;

void watched_callback(void* userdata, Uint8* stream, int length_bytes) {
  const double called_ms = now_ms();
  watch.device_callback(userdata, stream, length_bytes);
  const auto* samples = reinterpret_cast<const float*>(stream);
  const auto count = static_cast<std::size_t>(length_bytes) / sizeof(float);
  std::size_t silent_from = count;  // where the silence at the buffer's end begins
  while (silent_from > 0 && samples[silent_from - 1] == 0.0f) --silent_from;
  ++watch.buffers;
  if (silent_from > 0) ++watch.audible_buffers;
  if (silent_from < count && watch.armed.exchange(false)) {
    // The device takes the buffer when it calls: sample i sounds i/48 ms on.
    watch.silent_at_ms = called_ms + static_cast<double>(silent_from) * 1000.0 / orrery::sample_rate_hz;
  }
}

}  // namespace

// The device's call to open SDL's audio comes here first (this program's
// definition is found before SDL's own), and goes on to SDL with the
// callback watched.
extern "C" SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                                 SDL_AudioSpec* obtained, int allowed_changes) {
  using Open = SDL_AudioDeviceID (*)(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);
  static const auto sdl_open = reinterpret_cast<Open>(dlsym(RTLD_NEXT, "SDL_OpenAudioDevice"));
  if (sdl_open == nullptr) return 0;
  SDL_AudioSpec wanted = *desired;
  watch.device_callback = desired->callback;
  wanted.callback = watched_callback;
  if (watch.samples_override > 0) wanted.samples = static_cast<Uint16>(watch.samples_override);
  SDL_AudioSpec have{};
  const SDL_AudioDeviceID id = sdl_open(device, iscapture, &wanted, &have, allowed_changes);
  watch.buffer_samples = have.samples;
  if (obtained != nullptr) *obtained = have;
  return id;
}

namespace {

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void sleep_ms(double ms) { std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(ms)); }

// Trials with a device of the given buffer size (0: its own); false when
// the device did not open or was not watched.
bool measure(int samples, int trials) {
  watch.samples_override = samples;
  watch.buffer_samples = 0;
  watch.device_callback = nullptr;
  // The output a run makes of ORRERY_SOUND=auto: the device.
  auto device = orrery::make_sound_output(orrery::Settings{}, false, [] { return now_ms(); });
  if (!device->notice().empty()) {
    std::fprintf(stderr, "orrery_silence_bench: %s\n", device->notice().c_str());
    return false;
  }
  if (watch.device_callback == nullptr) {
    std::fprintf(stderr, "orrery_silence_bench: the device's callback could not be watched\n");
    return false;
  }
  const double buffer_ms = watch.buffer_samples * 1000.0 / orrery::sample_rate_hz;
  std::mt19937 random(12345);
  std::uniform_real_distribution<double> phase(0, buffer_ms);
  std::vector<double> rendered;
  const long buffers0 = watch.buffers;
  const double start_ms = now_ms();
  for (int trial = 0; trial < trials; ++trial) {
    device->queue({440, 10'000});
    for (const long audible = watch.audible_buffers; watch.audible_buffers == audible;) sleep_ms(1);
    sleep_ms(phase(random));  // anywhere in the buffer being played
    watch.silent_at_ms = 0;
    watch.armed = true;
    const double key_ms = now_ms();
    device->stop();
    for (int waited = 0; watch.silent_at_ms == 0 && waited < 2000; ++waited) sleep_ms(1);
    if (watch.silent_at_ms == 0) {
      std::fprintf(stderr, "orrery_silence_bench: the device never fell silent\n");
      return false;
    }
    rendered.push_back(watch.silent_at_ms - key_ms);
  }
  const double seconds = (now_ms() - start_ms) / 1000;
  const double callbacks_a_second = static_cast<double>(watch.buffers - buffers0) / seconds;
  device->close();
  const double worst = *std::max_element(rendered.begin(), rendered.end());
  std::printf("  buffer of %4d samples (%4.1f ms)%s: %5.1f callbacks a second\n", watch.buffer_samples, buffer_ms,
              samples == 0 ? ", the device's own" : "", callbacks_a_second);
  std::printf("    silence rendered after the stop  median %5.1f ms, worst %5.1f ms (%d trials)\n", median(rendered),
              worst, trials);
  std::printf("    and played after the buffer the device holds  median %5.1f ms, worst %5.1f ms%s\n",
              median(rendered) + buffer_ms, worst + buffer_ms, worst + buffer_ms <= 50 ? "" : "  (over 50 ms)");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const int trials = argc > 1 ? std::atoi(argv[1]) : 40;
  if (trials < 1) {
    std::fprintf(stderr, "usage: orrery_silence_bench [TRIALS [SAMPLES...]]\n");
    return 2;
  }
  std::printf("From a stop (a key acted on during music) to the device's silence, SDL driver %s:\n",
              std::getenv("SDL_AUDIODRIVER") != nullptr ? std::getenv("SDL_AUDIODRIVER") : "(default)");
  if (!measure(0, trials)) return 1;
  for (int k = 2; k < argc; ++k) {
    if (!measure(std::atoi(argv[k]), trials)) return 1;
  }
  return 0;
}
