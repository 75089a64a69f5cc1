// The music-string parser: strings to notes with exact lengths, the settings
// that carry over from one string to the next, and the strings it refuses.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/music_parser.h"
#include "platform/base/failure.h"

namespace orrery {
namespace {

// A note as the tests write it: frequency rounded to hundredths of a hertz.
struct Expected {
  double frequency_hz;
  double sound_ms;
  double silent_ms;
};

std::string describe(const std::vector<MusicNote>& notes) {
  std::string text;
  for (const MusicNote& n : notes) {
    text += "(" + std::to_string(n.frequency_hz) + ", " + std::to_string(n.sound_ms) + ", " +
            std::to_string(n.silent_ms) + ") ";
  }
  return text;
}

void expect_notes(const std::string& music, const std::vector<MusicNote>& notes, const std::vector<Expected>& expected) {
  ASSERT_EQ(notes.size(), expected.size()) << music << ": " << describe(notes);
  for (std::size_t i = 0; i < notes.size(); ++i) {
    EXPECT_NEAR(notes[i].frequency_hz, expected[i].frequency_hz, 0.005) << music << " note " << i;
    EXPECT_DOUBLE_EQ(notes[i].sound_ms, expected[i].sound_ms) << music << " note " << i;
    EXPECT_DOUBLE_EQ(notes[i].silent_ms, expected[i].silent_ms) << music << " note " << i;
  }
}

constexpr double c3 = 261.63, d3 = 293.66, e3 = 329.63, f3 = 349.23, g3 = 392.00, a3 = 440.00, b3 = 493.88;

TEST(MusicParser, EachStringFromTheStartingSettings) {
  const struct {
    std::string music;
    std::vector<Expected> notes;
  } cases[] = {
      // A quarter at 120 is 500 ms; normal articulation sounds 7/8 of it.
      {"c", {{c3, 437.5, 62.5}}},
      {"cdefgab", {{c3, 437.5, 62.5}, {d3, 437.5, 62.5}, {e3, 437.5, 62.5}, {f3, 437.5, 62.5},
                   {g3, 437.5, 62.5}, {a3, 437.5, 62.5}, {b3, 437.5, 62.5}}},
      {"C D  e", {{c3, 437.5, 62.5}, {d3, 437.5, 62.5}, {e3, 437.5, 62.5}}},
      {"c#", {{277.18, 437.5, 62.5}}},
      {"c+", {{277.18, 437.5, 62.5}}},
      {"d-", {{277.18, 437.5, 62.5}}},
      {"b#", {{523.25, 437.5, 62.5}}},  // past b comes the next octave's c
      {"o0c", {{32.70, 437.5, 62.5}}},
      {"o6b", {{3951.07, 437.5, 62.5}}},
      {"o4a", {{880.00, 437.5, 62.5}}},
      {"o2a", {{220.00, 437.5, 62.5}}},
      {">a<<a", {{880.00, 437.5, 62.5}, {220.00, 437.5, 62.5}}},
      // Lengths and dots: each dot adds half of what the last one added.
      {"c1", {{c3, 1750, 250}}},
      {"c2", {{c3, 875, 125}}},
      {"c8", {{c3, 218.75, 31.25}}},
      {"c64", {{c3, 27.34375, 3.90625}}},
      {"c3", {{c3, 2000.0 / 3 * 7 / 8, 2000.0 / 3 / 8}}},
      {"c4.", {{c3, 656.25, 93.75}}},
      {"c4..", {{c3, 765.625, 109.375}}},
      {"c2...", {{c3, 1640.625, 234.375}}},
      {"c#8.", {{277.18, 328.125, 46.875}}},
      {"l8cd", {{c3, 218.75, 31.25}, {d3, 218.75, 31.25}}},
      {"l8c2", {{c3, 875, 125}}},
      // Articulation.
      {"mlc", {{c3, 500, 0}}},
      {"msc", {{c3, 375, 125}}},
      {"mlcmnc", {{c3, 500, 0}, {c3, 437.5, 62.5}}},
      // Tempo: quarter notes a minute.
      {"t60c", {{c3, 875, 125}}},
      {"t255mlc", {{c3, 60000.0 / 255, 0}}},
      {"t32mlc1", {{c3, 7500, 0}}},
      // Pauses sound nothing whatever the articulation.
      {"p4", {{0, 0, 500}}},
      {"mlp8.", {{0, 0, 375}}},
      {"p64", {{0, 0, 31.25}}},
      // Notes by number: 0 is a pause of the default length.
      {"n46", {{a3, 437.5, 62.5}}},
      {"n1", {{32.70, 437.5, 62.5}}},
      {"n84", {{3951.07, 437.5, 62.5}}},
      {"l2n0", {{0, 0, 1000}}},
      {"n37.", {{c3, 656.25, 93.75}}},
      // Settings alone make no notes.
      {"", {}},
      {"mnmf", {}},
      {"o5t200l16mbmsmf", {}},
  };
  for (const auto& c : cases) {
    MusicSettings settings;
    expect_notes(c.music, parse_music(c.music, settings), c.notes);
  }
}

TEST(MusicParser, SettingsCarryOverFromOneStringToTheNext) {
  MusicSettings settings;
  const struct {
    std::string music;
    std::vector<Expected> notes;
  } strings[] = {
      {"o4d2dfdo3bo4c2.e2.", {{587.33, 875, 125}, {587.33, 437.5, 62.5}, {698.46, 437.5, 62.5},
                              {587.33, 437.5, 62.5}, {b3, 437.5, 62.5}, {523.25, 1312.5, 187.5},
                              {659.26, 1312.5, 187.5}}},
      // The string before ended in octave 4: this c is the c above middle C.
      {"c", {{523.25, 437.5, 62.5}}},
      {"ml t60 l8", {}},
      {"c", {{523.25, 500, 0}}},
      {"mnmb", {}},
      {"c", {{523.25, 437.5, 62.5}}},
  };
  for (const auto& s : strings) expect_notes(s.music, parse_music(s.music, settings), s.notes);
  EXPECT_EQ(settings.octave, 4);
  EXPECT_EQ(settings.length, 8);
  EXPECT_EQ(settings.tempo, 60);
  EXPECT_EQ(settings.articulation, Articulation::normal);
  EXPECT_FALSE(settings.foreground);
}

TEST(MusicParser, RefusesAFaultyStringAndNamesWhereItGoesWrong) {
  const struct {
    std::string music;
    std::string at;
  } cases[] = {
      {"o3g4x", "x"},     {"o9", "o9"},       {"o", "o"},         {"t20", "t20"},   {"t256", "t256"},
      {"t", "t"},         {"c65", "c65"},     {"c0", "c0"},       {"l0", "l0"},     {"l65", "l65"},
      {"l", "l"},         {"p", "p"},         {"p0", "p0"},       {"p65", "p65"},   {"n85", "n85"},
      {"n", "n"},         {"mx", "mx"},       {"m", "m"},         {"o6b#", "b#"},   {"o0c-", "c-"},
      {"o6>", ">"},       {"o0<", "<"},       {"c.,", ","}, {".c", "."},   {"c;", ";"},      {"c 4 .. #", "#"},
      {"o99999999999999c", "o99999999999999"},
  };
  for (const auto& c : cases) {
    MusicSettings settings;
    settings.octave = 2;
    try {
      parse_music(c.music, settings);
      ADD_FAILURE() << c.music << ": accepted";
    } catch (const Failure& failure) {
      EXPECT_EQ(std::string(failure.what()), "illegal function call: music \"" + c.music + "\" at " + c.at)
          << c.music;
    }
    EXPECT_EQ(settings.octave, 2) << c.music << ": a refused string changes no setting";
  }
}

TEST(MusicParser, EqualTemperamentFromA440) {
  EXPECT_DOUBLE_EQ(note_frequency_hz(46), 440.0);
  EXPECT_NEAR(note_frequency_hz(37), 261.6256, 1e-4);
  for (int n = 1; n + 12 <= 84; ++n) EXPECT_NEAR(note_frequency_hz(n + 12) / note_frequency_hz(n), 2.0, 1e-12) << n;
}

}  // namespace
}  // namespace orrery
