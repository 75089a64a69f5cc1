// The system's sound device, through SDL2's audio subsystem alone (no
// window): PipeWire, PulseAudio or ALSA, whichever the machine has.
#pragma once

#include <memory>
#include <string>

#include "platform/sound/sound_output.h"

namespace orrery {

// The default device, or nothing when none opens; why then says why. The
// clock keeps the music's time should the device be lost during the run.
std::unique_ptr<SoundOutput> open_sound_device(float amplitude, SoundClock clock, std::string& why);

}  // namespace orrery
