// The system's sound device, through SDL2's audio subsystem alone (no
// window): PipeWire, PulseAudio or ALSA, whichever the machine has.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/sound_output.h"

namespace orrery {

// The default device, or nothing when none opens; why then says why.
std::unique_ptr<SoundOutput> open_sound_device(float amplitude, std::string& why);

}  // namespace orrery
