// gomenu end to end: its screen, the moves of the mark, each choice starting
// its program with its command line, a program that is missing, the mark on
// return, and Esc leaving. The programs are stand-ins on PATH made by the
// test, so that which of them exist is the test's choice.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/script_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using orrery::testing::Dump;
using orrery::testing::RunOptions;
using orrery::testing::ScriptResult;

// A folder of executables with the given names, for PATH, and a copy of the
// menu among them: beside the build's programs it would find those first.
class StandIns {
 public:
  explicit StandIns(const std::vector<std::string>& names) {
    fs::copy_file(GOMENU_PATH, folder_.path() / "gomenu");
    for (const std::string& name : names) {
      folder_.write(name, "#!/bin/sh\n");
      ::chmod(folder_.file(name).c_str(), 0755);
    }
  }
  std::string path() const { return folder_.path().string(); }
  std::string menu() const { return folder_.file("gomenu"); }

 private:
  orrery::testing::TempFolder folder_;
};

// These must be the `program` fields of menu_items, not the names on the screen: the menu looks
// for files so named.
const std::vector<std::string> all_programs{"balancer", "matcher", "carols", "clipview"};

ScriptResult run_menu(const std::string& keys, const StandIns& programs, const std::string& mark = "") {
  RunOptions options;
  options.env["PATH"] = programs.path();
  if (!mark.empty()) options.env["ORRERY_MENU_MARK"] = mark;
  return orrery::testing::run_script(programs.menu(), keys, options);
}

// Rows 1 to 24 each end in a newline, blanks at their ends dropped, and the blank row 25 adds
// nothing after the last. The margins follow from the layout: the frame starts at column (80 - 44)
// / 2 + 1 = 19, so 18 blanks precede it, and the 74 characters of help leave (80 - 74) / 2 = 3.
const char* const menu_screen =
    "\n"
    "\n"
    "                  ╔══════════════════════════════════════════╗\n"
    "                  ║                  Orrery                  ║\n"
    "                  ║     The disk magazine for the IBM PC     ║\n"
    "                  ╚══════════════════════════════════════════╝\n"
    "\n"
    "\n"
    "             In this issue:\n"
    "\n"
    "             BALANCER  Ledgerwise, the checkbook reconciler\n"
    "\n"
    "             MATCHER   Geodrill, the geography quizzes\n"
    "\n"
    "             CAROLS    A tree that plays the carols of the season\n"
    "\n"
    "             CLIPVIEW  The picture library SAMPLE\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "   ↑↓ or the first letter: choose    Enter: start    Esc: leave to the system\n";

// In the order of menu_items, since marked_item turns an index here into a screen row.
const char* const item_names[] = {"BALANCER", "MATCHER", "CAROLS", "CLIPVIEW"};

// The item whose row shows the mark (black on cyan), or "" when none or
// more than one does.
std::string marked_item(const Dump& dump) {
  std::string marked;
  int count = 0;
  for (int index = 0; index < 4; ++index) {
    // Items stand on every second row from 11, as item_row places them: index 2, CAROLS, is on row
    // 15.
    const int row = 11 + 2 * index;
    // Columns 13 and 68 are the two ends of the 56-column line (13 + 56 - 1 = 68), so a mark drawn
    // over the name part alone does not count.
    if (dump.attribute(row, 13) == 0x30 && dump.attribute(row, 68) == 0x30) {
      marked = item_names[index];
      ++count;
    }
  }
  // Two marked rows mean that move_mark left the old item undrawn; the empty result equals no
  // item's name, so the caller's comparison fails.
  return count == 1 ? marked : "";
}

TEST(GomenuScreen, FramedTitleContentsAndHelpLine) {
  const StandIns programs(all_programs);
  const ScriptResult run = run_menu("snap", programs);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const Dump& screen = run.dumps.at(0);
  EXPECT_EQ(screen.width, 80);
  EXPECT_FALSE(screen.cursor_on);
  EXPECT_EQ(screen.screen(), menu_screen);
  EXPECT_EQ(marked_item(screen), "BALANCER");
  // An attribute holds the background in its high four bits and the foreground in the low four:
  // yellow (14) on blue (1) is 0x1E. The cells lie at the edges of each area, such as columns 12
  // and 69 just outside the mark.
  const struct {
    int row;
    int col;
    std::uint8_t attribute;
    const char* what;
  } cells[] = {
      {1, 1, 0x17, "the screen, white on blue"},
      {3, 19, 0x1E, "the frame, yellow"},
      {6, 62, 0x1E, "the frame's last corner"},
      {4, 38, 0x1F, "the title, bright white"},
      {9, 14, 0x1B, "the contents heading, bright cyan"},
      {13, 14, 0x1F, "a name, bright white"},
      {13, 24, 0x17, "its line, white"},
      {11, 12, 0x17, "left of the mark"},
      {11, 69, 0x17, "right of the mark"},
      {24, 1, 0x70, "the help line, black on white"},
      {24, 80, 0x70, "the help line's end"},
      {25, 1, 0x07, "row 25, blank on black, so that 24 rows of a terminal hold the menu"},
      {25, 80, 0x07, "row 25's end"},
  };
  for (const auto& c : cells) EXPECT_EQ(screen.attribute(c.row, c.col), c.attribute) << c.what;
}

TEST(GomenuMoves, ArrowsWrapAndLettersGoRoundTheirNames) {
  const StandIns programs(all_programs);
  // Every case is a fresh run starting on BALANCER, index 0. Up wraps to (0 + 4 - 1) % 4 = 3. A
  // letter's search begins one past the mark, so "ccc" goes 2, 3, 2, and "b" on BALANCER comes
  // round to itself at the fourth step.
  const struct {
    const char* keys;
    const char* marked;
  } cases[] = {
      {"Down", "MATCHER"},
      {"Down Down Down", "CLIPVIEW"},
      {"Down Down Down Down", "BALANCER"},
      {"Up", "CLIPVIEW"},
      {"Up Up Down", "CLIPVIEW"},
      {"\"m\"", "MATCHER"},
      {"\"c\"", "CAROLS"},
      {"\"cc\"", "CLIPVIEW"},
      {"\"ccc\"", "CAROLS"},
      {"\"C\"", "CAROLS"},
      {"\"b\"", "BALANCER"},
      {"Down \"b\"", "BALANCER"},
      {"\"x1 \"", "BALANCER"},
      {"End", "CLIPVIEW"},
      {"End Home", "BALANCER"},
      {"Right Left PgDn", "BALANCER"},
  };
  for (const auto& c : cases) {
    const ScriptResult run = run_menu(std::string(c.keys) + " snap", programs);
    ASSERT_EQ(run.exit_status, 0) << c.keys << ": " << run.stderr_text;
    EXPECT_EQ(marked_item(run.dumps.at(0)), c.marked) << c.keys;
    // The script ran out while the menu still waited for a key, so none of these keys started a
    // program or left.
    EXPECT_EQ(run.end_reason(), "keys") << c.keys;
  }
}

TEST(GomenuChoices, EnterStartsTheMarkedProgramWithItsCommandLine) {
  const StandIns programs(all_programs);
  // The log shows the item's whole command, so CLIPVIEW carries its argument SAMPLE.
  const struct {
    const char* keys;
    const char* started;
  } cases[] = {
      {"Enter", "start_program balancer"},
      {"\"m\" Enter", "start_program matcher"},
      {"Up Up Enter", "start_program carols"},
      {"\"cc\" Enter", "start_program clipview SAMPLE"},
  };
  for (const auto& c : cases) {
    const ScriptResult run = run_menu(c.keys, programs);
    ASSERT_EQ(run.exit_status, 0) << c.keys << ": " << run.stderr_text;
    EXPECT_EQ(run.events(), (std::vector<std::string>{c.started, "end started"})) << c.keys;
  }
}

TEST(GomenuChoices, AProgramThatIsMissingIsReportedAndTheMenuStays) {
  const StandIns programs({"balancer", "matcher"});
  const ScriptResult run = run_menu("\"c\" Enter snap Down snap \"b\" Enter", programs);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  // Two snaps give three dumps: the last is taken at the end of the run.
  ASSERT_EQ(run.dumps.size(), 3u);
  // The message has 72 characters, and centring it in 80 columns leaves 4 blanks before it.
  EXPECT_EQ(run.dumps[0].trimmed_row(21),
            "    Cannot start CAROLS: no program named carols beside the menu or on PATH.");
  EXPECT_EQ(run.dumps[0].attribute(21, 10), 0x1E);
  EXPECT_EQ(marked_item(run.dumps[0]), "CAROLS");
  // The next key clears the message and is answered as usual.
  EXPECT_EQ(run.dumps[1].trimmed_row(21), "");
  EXPECT_EQ(marked_item(run.dumps[1]), "CLIPVIEW");
  // The refused start of CAROLS leaves no event, because start_marked returns before it calls
  // start_program.
  EXPECT_EQ(run.events(), (std::vector<std::string>{"start_program balancer", "end started"}));
}

TEST(GomenuReturn, TheMarkComesBackOnTheProgramLeft) {
  const StandIns programs(all_programs);
  // The mark is compared with the whole program name in any case. "clipview SAMPLE" is a command
  // line and "gomenu" is not an item, so both fall back to the first item.
  const struct {
    const char* mark;
    const char* marked;
  } cases[] = {
      {"carols", "CAROLS"}, {"clipview", "CLIPVIEW"}, {"MATCHER", "MATCHER"}, {"balancer", "BALANCER"},
      {"gomenu", "BALANCER"}, {"clipview SAMPLE", "BALANCER"},
  };
  for (const auto& c : cases) {
    const ScriptResult run = run_menu("snap", programs, c.mark);
    ASSERT_EQ(run.exit_status, 0) << c.mark << ": " << run.stderr_text;
    EXPECT_EQ(marked_item(run.dumps.at(0)), c.marked) << c.mark;
  }
  // Enter starts the program marked on return.
  EXPECT_TRUE(run_menu("Enter", programs, "clipview").logged("start_program clipview SAMPLE"));
}

TEST(GomenuLeave, EscSaysGoodbyeAndEndsTheProgram) {
  const StandIns programs(all_programs);
  const ScriptResult run = run_menu("Down Esc", programs);
  ASSERT_EQ(run.exit_status, 0) << run.stderr_text;
  const Dump& goodbye = run.last_dump();
  // Eleven newlines lead to row 12 and thirteen more to row 25; the text's 38 characters are
  // centred after (80 - 38) / 2 = 21 blanks.
  std::string expected(11, '\n');
  expected += "                     Thank you for reading Orrery. Goodbye!";
  expected += std::string(13, '\n');
  EXPECT_EQ(goodbye.screen(), expected);
  EXPECT_EQ(goodbye.attribute(12, 30), 0x07);
  EXPECT_EQ(goodbye.attribute(25, 1), 0x07);
  EXPECT_EQ(run.events(), (std::vector<std::string>{"end program"}));
  ASSERT_FALSE(run.log.empty());
  // The number is the run's clock in milliseconds: the goodbye's pause of 1000 is all that counts,
  // the keys taking no time.
  EXPECT_EQ(run.log.back(), "1000 end program");
}

}  // namespace
