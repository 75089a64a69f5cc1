// Music strings as data: the parser turns a string into notes and silences
// with exact lengths in milliseconds, and keeps the settings (octave, length,
// tempo, articulation, foreground or background) that carry over to the next
// string of the run.
#pragma once

#include <vector>

#include "platform/base/types.h"

namespace orrery {

enum class Articulation { normal, legato, staccato };  // mn: 7/8 sounds, ml: all, ms: 3/4

struct MusicSettings {
  int octave = 3;         // o0-o6; o3 begins at middle C
  int length = 4;         // the default length: 4 is a quarter note
  int tempo = 120;        // quarter notes a minute
  Articulation articulation = Articulation::normal;
  bool foreground = true;  // mf: play returns when the string has sounded; mb: at once
  friend bool operator==(const MusicSettings&, const MusicSettings&) = default;
};

// One note or pause: frequency_hz is 0 for a pause; sound_ms sounds first,
// then silent_ms is silence (the gap of mn or ms, or all of a pause).
struct MusicNote {
  double frequency_hz = 0;
  double sound_ms = 0;
  double silent_ms = 0;
  friend bool operator==(const MusicNote&, const MusicNote&) = default;
};

// The frequency of note number 1-84 (1 is c of octave 0, 46 the a of octave
// 3 at 440 Hz), in equal temperament.
double note_frequency_hz(int note_number);

// Parses a whole string, starting from settings and leaving them as the
// string ends. A string with a fault is a Failure ("illegal function call:
// music \"o3g4x\" at x") and leaves settings unchanged.
std::vector<MusicNote> parse_music(const Text& music, MusicSettings& settings);

}  // namespace orrery
