// Fuzzes the music-string parser: a string is parsed or refused, a refused
// one leaves the settings as they were, and every note it gives has a
// finite, non-negative length and a frequency a speaker can make.
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "platform/core/music_parser.h"
#include "platform/base/failure.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The first string sets what carries over to the second, as a program's
  // strings do one after another.
  const orrery::Text all(reinterpret_cast<const char*>(data), size);
  const std::size_t split = all.find('|');
  orrery::MusicSettings settings;
  for (const orrery::Text& music : {all.substr(0, split), split == orrery::Text::npos ? "" : all.substr(split + 1)}) {
    const orrery::MusicSettings before = settings;
    try {
      for (const orrery::MusicNote& note : orrery::parse_music(music, settings)) {
        if (!std::isfinite(note.sound_ms) || !std::isfinite(note.silent_ms)) std::abort();
        if (note.sound_ms < 0 || note.silent_ms < 0) std::abort();
        if (note.frequency_hz != 0 && !(note.frequency_hz >= 30 && note.frequency_hz < 20000)) std::abort();
      }
    } catch (const orrery::Failure&) {
      if (!(settings == before)) std::abort();
    }
  }
  return 0;
}
