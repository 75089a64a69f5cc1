// The speaker through the page's WebAudio context: the same square wave as
// every other output, rendered ahead and scheduled on the audio clock, which
// is then the clock that foreground music waits on.
#pragma once

#include <memory>

#include "platform/sound/sound_output.h"

namespace orrery {

std::unique_ptr<SoundOutput> make_web_audio_output(float amplitude, SoundClock clock);

}  // namespace orrery
