// The system's sound device, through SDL2's audio subsystem alone (no
// window): PipeWire, PulseAudio or ALSA, whichever the machine has.
#pragma once

#include <memory>
#include <string>

#include "platform/base/loadable_module.h"
#include "platform/sound/sound_output.h"

namespace orrery {

// The default device, or nothing when none opens; why then says why. The
// clock keeps the music's time should the device be lost during the run.
std::unique_ptr<SoundOutput> open_sound_device(float amplitude, SoundClock clock, std::string& why);

// SDL2 and the sound servers' libraries are a module of their own, loaded
// when a run first needs the sound device.
struct SoundDeviceModule : ModuleHeader {
  std::unique_ptr<SoundOutput> (*open)(float amplitude, SoundClock clock, std::string& why);
};

inline constexpr const char* sound_device_module_file = "orrery-sound-device.so";

extern "C" [[gnu::weak]] const SoundDeviceModule orrery_sound_device_module;

}  // namespace orrery
