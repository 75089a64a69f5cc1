// The carol player end to end: the music of carol 1 note by note, the titles
// lit in turn, Space and Esc at the moments that matter, and the cycle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "carols/tests/carols_run.h"

namespace {

using carols_test::events_between;
using carols_test::lines_of;
using carols_test::lit_title_rows;
using carols_test::run_carols;

// Start times in ms of the carols in the first cycle, each carol followed by
// its two-second pause (carol lengths 36, 36, 19.75, 42, 40.5, 32 and 23 s).
constexpr long long carol_start_ms[] = {0, 38000, 76000, 97750, 141750, 184250, 218250};
constexpr long long cycle_ms = 243250;

// Equal temperament, A above middle C at 440 Hz.
constexpr double c3 = 261.63, d3 = 293.66, e3 = 329.63, f3 = 349.23, g3 = 392.00, a3 = 440.00, b3 = 493.88;
constexpr double c4 = 523.25, d4 = 587.33, e4 = 659.26, f4 = 698.46;

struct Note {
  double hz;
  double ms;  // the whole note, at 120 quarter notes a minute
};

// Carol 1 as it is played: phrases 1, 1, 2, 3, 4, 4, 5, 6.
std::vector<Note> carol_1_notes() {
  const std::vector<Note> phrase_1 = {{g3, 750}, {a3, 250}, {g3, 500}, {e3, 1500}};
  const std::vector<Note> phrase_2 = {{d4, 1000}, {d4, 500}, {b3, 1500}};
  const std::vector<Note> phrase_3 = {{c4, 1000}, {c4, 500}, {g3, 1500}};
  const std::vector<Note> phrase_4 = {{a3, 1000}, {a3, 500}, {c4, 500}, {b3, 500}, {a3, 500},
                                      {g3, 750},  {a3, 250}, {g3, 500}, {e3, 1500}};
  const std::vector<Note> phrase_5 = {{d4, 1000}, {d4, 500}, {f4, 500}, {d4, 500},
                                      {b3, 500},  {c4, 1500}, {e4, 1500}};
  // Begins on the c of octave 4 that phrase 5 left.
  const std::vector<Note> phrase_6 = {{c4, 500}, {g3, 500}, {e3, 500}, {g3, 500}, {f3, 500}, {d3, 500}, {c3, 3000}};
  std::vector<Note> notes;
  for (const auto* phrase : {&phrase_1, &phrase_1, &phrase_2, &phrase_3, &phrase_4, &phrase_4, &phrase_5, &phrase_6})
    notes.insert(notes.end(), phrase->begin(), phrase->end());
  return notes;
}

std::string two_decimals(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

// The log lines of notes from start_ms on: in normal articulation each
// sounds 7/8 of its length and is silent for the rest; legato, all of it.
std::vector<std::string> note_lines(const std::vector<Note>& notes, long long start_ms, bool legato = false) {
  std::vector<std::string> lines;
  double at_ms = static_cast<double>(start_ms);
  for (const Note& note : notes) {
    const double sounding_ms = legato ? note.ms : note.ms * 7 / 8;
    lines.push_back(std::to_string(std::llround(at_ms)) + " tone " + two_decimals(note.hz) + " " +
                    two_decimals(sounding_ms));
    if (!legato) {
      lines.push_back(std::to_string(std::llround(at_ms + sounding_ms)) + " rest " + two_decimals(note.ms / 8));
    }
    at_ms += note.ms;
  }
  return lines;
}

std::vector<Note> first_notes(const std::vector<Note>& notes, std::size_t count) {
  return {notes.begin(), notes.begin() + static_cast<long>(count)};
}

// Only tones and rests, the music of the log.
std::vector<std::string> music_between(const orrery::testing::ScriptResult& run, long long from_ms, long long to_ms) {
  std::vector<std::string> lines;
  for (const std::string& line : lines_of(events_between(run, from_ms, to_ms)))
    if (line.find(" tone ") != std::string::npos || line.find(" rest ") != std::string::npos) lines.push_back(line);
  return lines;
}

// A key script of tokens at their times (in order), ending with a wait to
// end_ms.
struct Timed {
  long long time_ms;
  std::string token;
};
std::string script_of(const std::vector<Timed>& tokens, long long end_ms) {
  std::string script;
  long long now = 0;
  for (const Timed& t : tokens) {
    if (t.time_ms > now) script += "wait:" + std::to_string(t.time_ms - now) + " ";
    script += t.token + "\n";
    now = t.time_ms;
  }
  return script + "wait:" + std::to_string(end_ms - now) + "\n";
}

// The title rows lit in each snap, with the time it was taken: a snap comes
// at the first event check at or after its time, so during a music string
// it waits for the string's end.
std::vector<std::string> lit_in_snaps(const orrery::testing::ScriptResult& run) {
  std::vector<std::string> lit;
  // The last dump is the end of the run, not a snap.
  for (std::size_t i = 0; i + 1 < run.dumps.size(); ++i) {
    std::string rows;
    for (const int row : lit_title_rows(run.dumps[i])) rows += " " + std::to_string(row);
    lit.push_back(std::to_string(run.dumps[i].time_ms) + ":" + rows);
  }
  return lit;
}

using Lines = std::vector<std::string>;

TEST(CarolPlayer, CarolOneNoteByNoteWhileItsTitleIsLit) {
  const auto run = run_carols(script_of({{1000, "snap"}, {35999, "snap"}, {37999, "snap"}, {38001, "snap"}}, 42000));
  EXPECT_EQ(music_between(run, 0, 36000), note_lines(carol_1_notes(), 0));
  // Lit for its 36 s and the two-second pause, in which every round is a
  // check; then the next title.
  EXPECT_EQ(lit_in_snaps(run), (Lines{"3000: 10", "36000: 10", "37999: 10", "41000: 11"}));
  // The cursor waits on the frame while the carol plays.
  EXPECT_EQ(run.dumps.front().cursor_row, 2);
  EXPECT_EQ(run.dumps.front().cursor_col, 3);
  // Carol 2 begins after the pause with its first note, f sharp.
  const auto carol_2 = music_between(run, 36000, 42000);
  ASSERT_FALSE(carol_2.empty());
  EXPECT_EQ(carol_2.front(), "38000 tone 369.99 218.75");
  EXPECT_EQ(run.end_reason(), "time");
}

TEST(CarolPlayer, SpaceDuringAStringLetsItEndThenTheTitlesGoOnSilently) {
  // Phrase 1 plays from 0 to 3000 ms; Space comes in the middle of it.
  const auto run = run_carols(script_of(
      {{1000, "Space"}, {2999, "snap"}, {4999, "snap"}, {5001, "snap"}, {7001, "snap"}, {9001, "snap"}}, 12000));
  EXPECT_EQ(music_between(run, 0, 12000), note_lines(first_notes(carol_1_notes(), 4), 0));
  // The same title again for one pause, then each title for a pause.
  EXPECT_EQ(lit_in_snaps(run), (Lines{"3000: 10", "4999: 10", "5001: 11", "7001: 12", "9001: 13"}));
}

TEST(CarolPlayer, SpaceWithTheSoundOffRestartsTheCarolFromItsFirstString) {
  // Off at 3000 when phrase 1 ends; on again at 4000, in the pause.
  const auto run = run_carols(script_of({{1000, "Space"}, {4000, "Space"}, {5000, "snap"}}, 10000));
  Lines expected = note_lines(first_notes(carol_1_notes(), 4), 0);
  const Lines again = note_lines(first_notes(carol_1_notes(), 8), 4000);
  expected.insert(expected.end(), again.begin(), again.end());
  EXPECT_EQ(music_between(run, 0, 10000), expected);
  EXPECT_EQ(lit_in_snaps(run), (Lines{"7000: 10"}));
}

TEST(CarolPlayer, EscLeavesForTheMenuWithTheTitleStillLit) {
  const struct {
    const char* when;
    std::vector<Timed> keys;
    long long leaves_ms;
    int lit_row;
  } cases[] = {
      {"during a string: when it ends", {{1000, "Esc"}}, 3000, 10},
      {"during the pause: at once", {{37000, "Esc"}}, 37000, 10},
      // Off when phrase 1 ends at 3000, then a title every 2 s.
      {"with the sound off: at once", {{1000, "Space"}, {9500, "Esc"}}, 9500, 13},
  };
  for (const auto& c : cases) {
    const auto run = run_carols(script_of(c.keys, 60000));
    EXPECT_EQ(run.end_reason(), "started") << c.when;
    const auto events = lines_of(events_between(run, 0, 60000));
    ASSERT_GE(events.size(), 2u) << c.when;
    EXPECT_EQ(events[events.size() - 2], std::to_string(c.leaves_ms) + " start_program GOMENU") << c.when;
    // The screen is left as it was: the scene with the title lit.
    const auto& last = run.last_dump();
    EXPECT_EQ(lit_title_rows(last), std::vector<int>{c.lit_row}) << c.when;
    EXPECT_NE(last.row(22).find("Press space to toggle sound"), std::string::npos) << c.when;
    EXPECT_EQ(run.exit_status, 0) << c.when;
  }
}

TEST(CarolPlayer, KeysBeforeTheTrapsAreSetDoNothing) {
  // Pressed before the program's first step, so before the traps.
  const auto run = run_carols("Space Esc\nwait:4000\n");
  EXPECT_EQ(music_between(run, 0, 4000), note_lines(first_notes(carol_1_notes(), 6), 0));
  EXPECT_EQ(run.end_reason(), "time");
  EXPECT_FALSE(run.logged("start_program GOMENU"));
}

TEST(CarolPlayer, MorePressesBeforeACheckCountOnceAndEscWinsOverSpace) {
  {
    // Two presses during phrase 1: the sound goes off once, and stays off.
    const auto run = run_carols(script_of({{1000, "Space"}, {2000, "Space"}}, 12000));
    EXPECT_EQ(music_between(run, 0, 12000), note_lines(first_notes(carol_1_notes(), 4), 0));
  }
  {
    // Space and Esc both waiting at the end of phrase 1: the run leaves.
    const auto run = run_carols(script_of({{1000, "Space"}, {1500, "Esc"}}, 12000));
    EXPECT_EQ(run.end_reason(), "started");
    EXPECT_TRUE(run.logged("start_program GOMENU"));
    EXPECT_EQ(lit_title_rows(run.last_dump()), std::vector<int>{10});
  }
}

TEST(CarolPlayer, AfterCarolSevenTheCycleBeginsAgainWithCarolOne) {
  const long long last_pause_ms = carol_start_ms[6] + 23000;
  const auto run = run_carols(
      script_of({{carol_start_ms[6] + 1, "snap"}, {last_pause_ms + 1000, "snap"}, {cycle_ms + 1, "snap"}},
                cycle_ms + 4000));
  const auto lit = lit_in_snaps(run);
  ASSERT_EQ(lit.size(), 3u);
  EXPECT_TRUE(lit[0].ends_with(": 16")) << lit[0];
  EXPECT_EQ(lit[1], std::to_string(last_pause_ms + 1000) + ": 16");
  EXPECT_EQ(lit[2], std::to_string(cycle_ms + 3000) + ": 10");
  // The carols begin at their times, and carol 1 sounds as the first time.
  const auto music = music_between(run, 0, cycle_ms + 4000);
  for (const long long start : carol_start_ms) {
    EXPECT_NE(std::find_if(music.begin(), music.end(),
                           [&](const std::string& line) { return line.starts_with(std::to_string(start) + " tone "); }),
              music.end())
        << "no carol starts at " << start;
  }
  EXPECT_EQ(music_between(run, cycle_ms, cycle_ms + 3000), note_lines(first_notes(carol_1_notes(), 4), cycle_ms));
}

TEST(CarolPlayer, LegatoCarriesOnWhenCarolFourIsCutAfterItsLegatoPhrase) {
  // Carol 4's phrase 3 (legato) plays from 113750 to 117500 ms; Space in it
  // stops the sound at its end, before phrase 4 turns normal articulation
  // back on. Titles then go by silently: carol 4's again until 119500,
  // carol 5's from then, when Space turns the sound on in its pause.
  const long long carol_5_ms = 120000;
  const auto run = run_carols(script_of({{115000, "Space"}, {carol_5_ms, "Space"}}, carol_5_ms + 3000));
  EXPECT_TRUE(music_between(run, 117500, carol_5_ms).empty());
  // Carol 5 from its first string, legato: "o3ff2cfg2c2".
  const std::vector<Note> phrase_1 = {{f3, 500}, {f3, 1000}, {c3, 500}, {f3, 500}, {g3, 1000}, {c3, 1000}};
  EXPECT_EQ(music_between(run, carol_5_ms, carol_5_ms + 3000),
            note_lines(first_notes(phrase_1, 5), carol_5_ms, true));
}

}  // namespace
