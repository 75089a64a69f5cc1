// Picks the speaker's output from ORRERY_SOUND. A build without the sound
// device keeps the music's timing in silence and says why at the end.
#include <utility>

#include "platform/sound/clocked_output.h"
#include "platform/sound/sound_output.h"
#if ORRERY_HAVE_SOUND_DEVICE
#include "platform/sound/device_output.h"
#endif
#if ORRERY_HAVE_WEB
#include "platform/sound/web_audio_output.h"
#endif

namespace orrery {

namespace {

std::unique_ptr<SoundOutput> device_or_nothing([[maybe_unused]] float amplitude, [[maybe_unused]] SoundClock clock,
                                               std::string& why) {
#if ORRERY_HAVE_SOUND_DEVICE
  const SoundDeviceModule* module =
      module_table(&orrery_sound_device_module, sound_device_module_file, "orrery_sound_device_module", why);
  if (module == nullptr) {
    why = "its module cannot be loaded: " + why;
    return nullptr;
  }
  return module->open(amplitude, std::move(clock), why);
#else
  why = "this build has no sound device output";
  return nullptr;
#endif
}

std::unique_ptr<SoundOutput> web_audio_or_nothing([[maybe_unused]] float amplitude, [[maybe_unused]] SoundClock clock) {
#if ORRERY_HAVE_WEB
  return make_web_audio_output(amplitude, std::move(clock));
#else
  return nullptr;
#endif
}

}  // namespace

float amplitude_for_volume(int volume) { return 0.25f * static_cast<float>(volume) / 50.0f; }

std::unique_ptr<SoundOutput> make_sound_output(const Settings& settings, bool virtual_clock, SoundClock clock) {
  const float amplitude = amplitude_for_volume(settings.volume);
  if (settings.sound.way == SoundWay::wav) {
    return std::make_unique<ClockedOutput>(std::move(clock), std::make_unique<WavFile>(settings.sound.wav_path),
                                           amplitude);
  }
  // Nothing sounds in virtual time; "off" keeps the timing in silence.
  if (virtual_clock || settings.sound.way == SoundWay::off) return std::make_unique<ClockedOutput>(std::move(clock), nullptr, amplitude);
  std::string why;
  // A web page's sound is the page's audio, which is always there.
  if (ORRERY_HAVE_WEB) return web_audio_or_nothing(amplitude, std::move(clock));
  if (auto device = device_or_nothing(amplitude, clock, why)) return device;
  return std::make_unique<ClockedOutput>(std::move(clock), nullptr, amplitude,
                                         "no sound device, so the music was silent: " + why);
}

}  // namespace orrery
