// End-to-end tests of music in script mode: the probe plays the strings of
// PROBE_MUSIC at the key "m", and the tests read the tone and rest lines of
// its log, the virtual time, and the failures of faulty strings.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

using orrery::testing::RunOptions;
using orrery::testing::ScriptResult;
using orrery::testing::run_script;

ScriptResult play(const std::string& music, const std::string& key_script, RunOptions options = {}) {
  options.env["PROBE_MUSIC"] = music;
  return run_script(SCRIPT_PROBE, key_script, options);
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(MusicScript, ForegroundNotesAreLoggedAtTheirStartAndTakeExactlyTheirTime) {
  const struct {
    std::string music;
    std::string log;
  } cases[] = {
      {"c", "0 tone 261.63 437.50\n438 rest 62.50\n500 read wait 120\n500 end keys\n"},
      {"mlc8d8", "0 tone 261.63 250.00\n250 tone 293.66 250.00\n500 read wait 120\n500 end keys\n"},
      {"msp4a", "0 rest 500.00\n500 tone 440.00 375.00\n875 rest 125.00\n1000 read wait 120\n1000 end keys\n"},
      // Settings carry over from one play to the next: the second string
      // starts in octave 4, legato, at tempo 60.
      {"t60mlo4|a", "0 tone 880.00 1000.00\n1000 read wait 120\n1000 end keys\n"},
      // Strings of nothing but settings take no time.
      {"mnmf|", "0 read wait 120\n0 end keys\n"},
  };
  for (const auto& c : cases) {
    const ScriptResult result = play(c.music, "\"m\" \"x\"");
    ASSERT_EQ(result.exit_status, 0) << c.music << ": " << result.stderr_text;
    EXPECT_EQ(joined(result.log), "0 read wait 109\n" + c.log) << c.music;
  }
}

TEST(MusicScript, BackgroundMusicSoundsWhileTheProgramWaitsAndQueuesBehind) {
  const struct {
    std::string name;
    std::string music;
    std::string keys;
    std::string log;
  } cases[] = {
      {"play returns at once; the notes sound during the wait for the next key", "mbcd", "\"m\" wait:2000 \"x\"",
       "0 read wait 109\n0 tone 261.63 437.50\n438 rest 62.50\n500 tone 293.66 437.50\n938 rest 62.50\n"
       "2000 read wait 120\n2000 end keys\n"},
      {"a later background string queues behind the first", "mbc|e", "\"m\" wait:1500 \"x\"",
       "0 read wait 109\n0 tone 261.63 437.50\n438 rest 62.50\n500 tone 329.63 437.50\n938 rest 62.50\n"
       "1500 read wait 120\n1500 end keys\n"},
      {"a foreground string waits for the queue, then for itself", "mbc|mfe", "\"m\" \"x\"",
       "0 read wait 109\n0 tone 261.63 437.50\n438 rest 62.50\n500 tone 329.63 437.50\n938 rest 62.50\n"
       "1000 read wait 120\n1000 end keys\n"},
      {"a key read during the music: only the time before it has sounded", "mbcd", "\"m\" wait:700 \"x\"",
       "0 read wait 109\n0 tone 261.63 437.50\n438 rest 62.50\n500 tone 293.66 437.50\n700 read wait 120\n"
       "700 end keys\n"},
      {"the run ends as the music begins: only its first note has sounded", "mbcdefg", "\"m\"",
       "0 read wait 109\n0 tone 261.63 437.50\n0 end keys\n"},
  };
  for (const auto& c : cases) {
    const ScriptResult result = play(c.music, c.keys);
    ASSERT_EQ(result.exit_status, 0) << c.name << ": " << result.stderr_text;
    EXPECT_EQ(joined(result.log), c.log) << c.name;
  }
}

TEST(MusicScript, ToneFollowsTheMusicModeAndZeroTicksStopsTheBackground) {
  // "t" sounds 440 Hz for 4 ticks: in the foreground it takes its time, in
  // the background it sounds while the program waits for the next key.
  const ScriptResult foreground = play("", "\"t\" \"x\"");
  EXPECT_EQ(joined(foreground.log), "0 read wait 116\n0 tone 440.00 219.78\n220 read wait 120\n220 end keys\n");
  const ScriptResult background = play("mb", "\"m\" \"t\" wait:1000 \"x\"");
  EXPECT_EQ(joined(background.log),
            "0 read wait 109\n0 read wait 116\n0 tone 440.00 219.78\n1000 read wait 120\n1000 end keys\n");
}

TEST(MusicScript, ATrappedKeyPressedDuringMusicIsHandledAtTheCheckAfterIt) {
  // "k" traps F1; F1 comes 200 ms into a one-second foreground string, and
  // its handler runs at the probe's event check once the string has sounded.
  const ScriptResult result = play("cd", "\"k\" \"m\" wait:200 F1 wait:2000 \"x\"");
  ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
  EXPECT_EQ(joined(result.log),
            "0 read wait 107\n0 read wait 109\n0 tone 261.63 437.50\n438 rest 62.50\n500 tone 293.66 437.50\n"
            "938 rest 62.50\n1000 trap F1\n2200 read wait 120\n2200 end keys\n");
}

TEST(MusicScript, AFaultyStringEndsTheRunWithAClearMessage) {
  const ScriptResult result = play("o3g4x", "\"m\" \"x\"");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(joined(result.log),
            "0 read wait 109\n0 error illegal function call: music \"o3g4x\" at x\n0 end error\n");
  EXPECT_NE(result.stderr_text.find("illegal function call: music \"o3g4x\" at x"), std::string::npos)
      << result.stderr_text;
}

TEST(MusicScript, StringsOfTheCarolsPlayInTheirLengths) {
  // Carol 1's opening: mnmf, then phrase 1 twice; a dotted half is 1500 ms.
  const ScriptResult result = play("mnmf|o3g4.a8ge2.|o3g4.a8ge2.", "\"m\" \"x\"");
  ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
  EXPECT_EQ(joined(result.log),
            "0 read wait 109\n"
            "0 tone 392.00 656.25\n656 rest 93.75\n750 tone 440.00 218.75\n969 rest 31.25\n"
            "1000 tone 392.00 437.50\n1438 rest 62.50\n1500 tone 329.63 1312.50\n2813 rest 187.50\n"
            "3000 tone 392.00 656.25\n3656 rest 93.75\n3750 tone 440.00 218.75\n3969 rest 31.25\n"
            "4000 tone 392.00 437.50\n4438 rest 62.50\n4500 tone 329.63 1312.50\n5813 rest 187.50\n"
            "6000 read wait 120\n6000 end keys\n");
}

}  // namespace
