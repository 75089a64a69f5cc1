// The music-string parser. It reads one command at a time, each a letter or
// sign with its number and dots; blanks between commands and their parts
// are ignored, and letters may be of either case.
#include "platform/core/music_parser.h"

#include <cmath>
#include <cstddef>
#include <optional>

#include "platform/base/ascii_case.h"
#include "platform/base/failure.h"

namespace orrery {

namespace {

constexpr int lowest_octave = 0;
constexpr int highest_octave = 6;
constexpr int highest_note = 84;  // b of octave 6
constexpr int a440_note = 46;     // a of octave 3
constexpr int shortest_length = 64;
constexpr int slowest_tempo = 32;
constexpr int fastest_tempo = 255;
constexpr double ms_per_minute = 60'000;

// Semitones above c of the notes a to g.
constexpr int semitone_of[7] = {9, 11, 0, 2, 4, 5, 7};

class Reader {
 public:
  explicit Reader(const Text& music) : music_(music) {}

  bool at_end() {
    skip_blanks();
    return at_ >= music_.size();
  }

  // The next character, in lower case; the command that starts there.
  char next_command() {
    skip_blanks();
    command_start_ = at_;
    return ascii_lower(music_[at_++]);
  }

  // Takes one of the given characters if it comes next.
  std::optional<char> take_one_of(const char* characters) {
    skip_blanks();
    if (at_ >= music_.size()) return std::nullopt;
    const char ch = ascii_lower(music_[at_]);
    for (const char* c = characters; *c != '\0'; ++c) {
      if (ch == *c) {
        ++at_;
        return ch;
      }
    }
    return std::nullopt;
  }

  // The number that follows, if any. Digits past the ninth only make it
  // larger than every range, so they are read without overflow.
  std::optional<long> take_number() {
    skip_blanks();
    if (at_ >= music_.size() || music_[at_] < '0' || music_[at_] > '9') return std::nullopt;
    long value = 0;
    while (at_ < music_.size() && music_[at_] >= '0' && music_[at_] <= '9') {
      if (value < 1'000'000'000) value = value * 10 + (music_[at_] - '0');
      ++at_;
    }
    return value;
  }

  // 1 + 1/2 + 1/4 ...: each dot adds half of what the last one added.
  double take_dots() {
    double factor = 1;
    double added = 0.5;
    while (take_one_of(".")) {
      factor += added;
      added /= 2;
    }
    return factor;
  }

  long required_number(long low, long high) {
    const std::optional<long> value = take_number();
    if (!value || *value < low || *value > high) fault();
    return *value;
  }

  std::optional<long> optional_number(long low, long high) {
    const std::optional<long> value = take_number();
    if (value && (*value < low || *value > high)) fault();
    return value;
  }

  // The command read last and the character after it: a mode letter it
  // does not know.
  [[noreturn]] void fault_at_next() {
    skip_blanks();
    if (at_ < music_.size()) ++at_;
    fault();
  }

  // The command read last, with its number: the place named in the message.
  [[noreturn]] void fault() const {
    const std::size_t end = at_ > command_start_ ? at_ : command_start_ + 1;
    throw Failure("illegal function call: music \"" + music_ + "\" at " +
                  music_.substr(command_start_, end - command_start_));
  }

 private:
  void skip_blanks() {
    while (at_ < music_.size() && music_[at_] == ' ') ++at_;
  }

  const Text& music_;
  std::size_t at_ = 0;
  std::size_t command_start_ = 0;
};

double sounding_fraction(Articulation articulation) {
  switch (articulation) {
    case Articulation::normal: return 7.0 / 8.0;
    case Articulation::legato: return 1.0;
    case Articulation::staccato: return 3.0 / 4.0;
  }
  return 1.0;
}

double length_ms(const MusicSettings& settings, long length, double dots) {
  const double whole_ms = 4 * ms_per_minute / settings.tempo;
  return whole_ms / static_cast<double>(length) * dots;
}

MusicNote note(const MusicSettings& settings, int note_number, double duration_ms) {
  const double sound_ms = duration_ms * sounding_fraction(settings.articulation);
  return {note_frequency_hz(note_number), sound_ms, duration_ms - sound_ms};
}

MusicNote pause(double duration_ms) { return {0, 0, duration_ms}; }

}  // namespace

double note_frequency_hz(int note_number) {
  return 440.0 * std::pow(2.0, static_cast<double>(note_number - a440_note) / 12.0);
}

std::vector<MusicNote> parse_music(const Text& music, MusicSettings& settings) {
  MusicSettings s = settings;
  std::vector<MusicNote> notes;
  Reader in(music);
  while (!in.at_end()) {
    const char command = in.next_command();
    switch (command) {
      case 'a': case 'b': case 'c': case 'd': case 'e': case 'f': case 'g': {
        int number = s.octave * 12 + semitone_of[command - 'a'] + 1;
        if (const auto accidental = in.take_one_of("#+-")) number += *accidental == '-' ? -1 : 1;
        const long length = in.optional_number(1, shortest_length).value_or(s.length);
        const double dots = in.take_dots();
        // b# of octave 6 and c- of octave 0 lie outside the 84 notes.
        if (number < 1 || number > highest_note) in.fault();
        notes.push_back(note(s, number, length_ms(s, length, dots)));
        break;
      }
      case 'n': {
        const int number = static_cast<int>(in.required_number(0, highest_note));
        const double duration_ms = length_ms(s, s.length, in.take_dots());
        notes.push_back(number == 0 ? pause(duration_ms) : note(s, number, duration_ms));
        break;
      }
      case 'p': {
        const long length = in.required_number(1, shortest_length);
        notes.push_back(pause(length_ms(s, length, in.take_dots())));
        break;
      }
      case 'o': s.octave = static_cast<int>(in.required_number(lowest_octave, highest_octave)); break;
      case 'l': s.length = static_cast<int>(in.required_number(1, shortest_length)); break;
      case 't': s.tempo = static_cast<int>(in.required_number(slowest_tempo, fastest_tempo)); break;
      case '<':
        if (s.octave == lowest_octave) in.fault();
        --s.octave;
        break;
      case '>':
        if (s.octave == highest_octave) in.fault();
        ++s.octave;
        break;
      case 'm': {
        const auto mode = in.take_one_of("nlsfb");
        if (!mode) in.fault_at_next();
        switch (*mode) {
          case 'n': s.articulation = Articulation::normal; break;
          case 'l': s.articulation = Articulation::legato; break;
          case 's': s.articulation = Articulation::staccato; break;
          case 'f': s.foreground = true; break;
          case 'b': s.foreground = false; break;
          default: break;
        }
        break;
      }
      default: in.fault();
    }
  }
  settings = s;
  return notes;
}

}  // namespace orrery
