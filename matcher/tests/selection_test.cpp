// matcher's title and selection screens, the mark, refused files and the
// way out, driven through script mode.
#include <gtest/gtest.h>

#include "matcher/tests/matcher_run.h"

namespace {

using namespace matcher_test;

// Three quizzes; the second has one item, so that taking it never needs a
// review.
Files three_quizzes() {
  // The keys are the names of the files on the disk, and the catalogue's order decides the rows:
  // Rivers is listed in row 6, Capitals, Europe in row 7 and Seas in row 8. Tests that need a bad
  // file take this set and replace one entry.
  return {
      {"UTILITY.DAT", catalogue_text({{"Rivers", "RIVERS.QZ"}, {"Capitals, Europe", "ONE.QZ"}, {"Seas", "SEAS.QZ"}})},
      {"RIVERS.QZ", quiz_text("CITY", "RIVER", eight_rivers())},
      {"ONE.QZ", quiz_text("COUNTRY", "CAPITAL", {{"France", "Paris"}})},
      {"SEAS.QZ", quiz_text("PORT", "SEA", {{"Odesa", "Black Sea"}, {"Baku", "Caspian Sea"}})},
  };
}

// All 24 rows, each ended by a newline and written without trailing blanks, so an empty row is a
// bare newline.
const char* const title_screen =
    "\n"
    "\n"
    "                                   Geodrill\n"
    "\n"
    "\n"
    "\n"
    "                            Quizzes by the Orrery staff\n"
    "\n"
    "\n"
    "    The matching-quiz presenter program was written for the Orrery magazine\n"
    "                      by the Orrery programming staff.\n"
    "\n"
    "                                Published in 2026\n"
    "\n"
    "\n"
    "\n"
    "\n"
    "                   Please respect the rights of the authors:\n"
    "                   copy these quizzes for your own use only.\n"
    "\n"
    "                          Press any key to continue.\n"
    "\n"
    "\n"
    "\n";

// The snap comes before any key, so the first dump is the title itself.
TEST(MatcherTitle, TitleScreenInEightyColumns) {
  const auto run = run_matcher("snap", three_quizzes());
  ASSERT_GE(run.dumps.size(), 1u) << run.stderr_text;
  const auto& title = run.dumps.front();
  EXPECT_EQ(title.width, 80);
  EXPECT_EQ(title.screen(), title_screen);
  struct Cell {
    int row;
    int col;
    std::uint8_t attr;
  };
  // The first five cells lie on the reversed box around the name, rows 2 to 4 and columns 27 to
  // 52. Columns 26 and 53 must keep the ordinary colour, which pins the width of the box at 26.
  const Cell cells[] = {
      {2, 27, 0x70}, {2, 52, 0x70}, {3, 27, 0x70}, {3, 36, 0x70}, {4, 52, 0x70}, {2, 26, 0x0D}, {2, 53, 0x0D},
      {7, 29, 0x0D}, {10, 5, 0x0D}, {11, 23, 0x0D}, {13, 33, 0x0D}, {18, 20, 0x0B}, {19, 20, 0x0B},
      {21, 27, 0x0F}, {21, 52, 0x0F},
  };
  for (const auto& c : cells) {
    EXPECT_EQ(title.attribute(c.row, c.col), c.attr) << "row " << c.row << " col " << c.col;
  }
  // The title is still waiting when the script has no more keys, and that ends the run.
  EXPECT_EQ(run.end_reason(), "keys");
}

// The 13 newlines after Seas are rows 9 to 21, which puts the two lines of help in rows 22 and 23
// of 24.
const char* const selection_screen =
    "         QUIZZES ON THIS DISK\n"
    "         --------------------\n"
    "\n"
    "   Select a quiz to take:\n"
    "\n"
    "         Rivers\n"
    "         Capitals, Europe\n"
    "         Seas\n"
    "\n\n\n\n\n\n\n\n\n\n\n\n\n"
    "Use arrow keys to mark your choice and\n"
    "press RETURN.  Press ESC to exit.\n"
    "\n";

TEST(MatcherSelection, SelectionScreenInFortyColumns) {
  const auto run = run_matcher("Space snap", three_quizzes());
  // Exactly two dumps: one from the snap and one made when the run ends.
  ASSERT_EQ(run.dumps.size(), 2u) << run.stderr_text;
  const auto& screen = run.dumps[0];
  EXPECT_EQ(screen.width, 40);
  EXPECT_EQ(screen.screen(), selection_screen);
  EXPECT_EQ(screen.attribute(1, 10), 0x0E);
  // The rule of 20 dashes starts in column 10, so column 29 is its last.
  EXPECT_EQ(screen.attribute(2, 29), 0x0E);
  // Only the marked name's own characters are reversed.
  EXPECT_EQ(screen.attribute(6, 10), 0x70);
  // Rivers has six letters and fills columns 10 to 15; column 16 is the first cell after the name.
  EXPECT_EQ(screen.attribute(6, 15), 0x70);
  EXPECT_EQ(screen.attribute(6, 16), 0x0F);
  EXPECT_EQ(screen.attribute(7, 10), 0x0D);
  EXPECT_EQ(screen.attribute(8, 13), 0x0D);
}

TEST(MatcherSelection, MarkWrapsAtBothEnds) {
  // Each snap follows the keys before it; the row expected is the marked one.
  const auto run = run_matcher(
      "Space snap Up snap Down snap Down snap Down snap Down snap Up snap "
      "\"x\" snap Left snap ext:91 snap ext:69 snap Tab snap",
      three_quizzes());
  // From row 6, Up wraps to 8 and Down back to 6; three more Downs give 7, 8 and 6, and Up gives 8
  // again. The last five keys are not Up or Down and must leave the mark there.
  const int expected[] = {6, 8, 6, 7, 8, 6, 8, 8, 8, 8, 8, 8};
  ASSERT_GE(run.dumps.size(), std::size(expected)) << run.stderr_text;
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    // The list starts in column 10, and the last two numbers are its first and last rows, so they
    // change with the count of quizzes.
    EXPECT_EQ(marked_row(run.dumps[i], 10, 6, 8), expected[i]) << "snap " << i + 1;
  }
}

// With one entry both ends of the list are the same row, so wrapping either way must land on row 6
// again.
TEST(MatcherSelection, SingleQuizKeepsTheMark) {
  Files files{{"UTILITY.DAT", catalogue_text({{"Only", "ONE.QZ"}})},
              {"ONE.QZ", quiz_text("COUNTRY", "CAPITAL", {{"France", "Paris"}})}};
  const auto run = run_matcher("Space Up snap Down snap", files);
  ASSERT_GE(run.dumps.size(), 2u) << run.stderr_text;
  EXPECT_EQ(marked_row(run.dumps[0], 10, 6, 6), 6);
  EXPECT_EQ(marked_row(run.dumps[1], 10, 6, 6), 6);
}

TEST(MatcherSelection, MarkIsRememberedFromOneQuizToTheNext) {
  // The second quiz has one item: its board opens solved, Esc scores it,
  // and a key after the score leads back to the list.
  const auto run = run_matcher("Space Down Enter Esc snap Space snap", three_quizzes());
  ASSERT_GE(run.dumps.size(), 2u) << run.stderr_text;
  EXPECT_EQ(run.dumps[0].trimmed_row(10), "Out of 1 items, you matched 1");
  EXPECT_EQ(run.dumps[1].trimmed_row(1), "         QUIZZES ON THIS DISK");
  EXPECT_EQ(marked_row(run.dumps[1], 10, 6, 8), 7);
}

TEST(MatcherSelection, SecondCharacterOfAnExtendedKeyAtTheTitleIsIgnored) {
  // Up at the title ends the wait with its NUL; its scan code 72 ("H")
  // reaches the selection screen as a key of its own and moves nothing.
  const auto run = run_matcher("Up snap Down snap", three_quizzes());
  ASSERT_GE(run.dumps.size(), 2u) << run.stderr_text;
  // The narrow screen shows that the title is already gone, without a second key press.
  EXPECT_EQ(run.dumps[0].width, 40);
  EXPECT_EQ(marked_row(run.dumps[0], 10, 6, 8), 6);
  // One Down moves the mark from row 6 to row 7, so the leftover character had no effect on it.
  EXPECT_EQ(marked_row(run.dumps[1], 10, 6, 8), 7);
}

TEST(MatcherSelection, EscSaysGoodbyeAndStartsTheMenu) {
  const auto run = run_matcher("Space Esc", three_quizzes());
  EXPECT_EQ(run.exit_status, 0) << run.stderr_text;
  // In script mode the request to start a program only ends the run, so the log and the end reason
  // stand as proof of it.
  EXPECT_TRUE(run.logged("start_program GOMENU"));
  EXPECT_EQ(run.end_reason(), "started");
  const auto& goodbye = run.last_dump();
  EXPECT_EQ(goodbye.width, 40);
  // Nine empty rows, the word in row 10 from column 16, and 14 more empty rows make up the 24.
  std::string expected(9, '\n');
  expected += "               GOODBYE\n";
  expected += std::string(14, '\n');
  EXPECT_EQ(goodbye.screen(), expected);
  EXPECT_EQ(goodbye.attribute(10, 16), 0x0D);
}

TEST(MatcherSelection, RefusedCatalogueEndsTheRunWithItsReason) {
  struct Case {
    std::string catalogue;
    std::string message;
  };
  const Case cases[] = {
      {crlf({"a", "b", "0", "0"}),
       "UTILITY.DAT, line 3: the number of quizzes must be a whole number from 1 to 12, not \"0\""},
      {crlf({"a", "b", "2", "x,X.QZ"}), "UTILITY.DAT ends too early: the name of quiz 2 is missing"},
  };
  for (const auto& c : cases) {
    const auto run = run_matcher("Space", {{"UTILITY.DAT", c.catalogue}});
    EXPECT_EQ(run.exit_status, 1) << c.catalogue;
    EXPECT_NE(run.stderr_text.find("matcher: " + c.message), std::string::npos) << run.stderr_text;
    EXPECT_EQ(run.end_reason(), "error") << c.catalogue;
    // A failed run must not go on to the menu as leaving with Esc does.
    EXPECT_FALSE(run.logged("start_program GOMENU"));
  }
}

// /dev/zero never reaches an end, so a program that read it as a catalogue would not come back.
// The refusal has to come from the kind of file, before its contents are read.
TEST(MatcherSelection, CatalogueThatIsADeviceIsRefusedAtOnce) {
  // The options are filled in by hand because the catalogue has to be a link here, not a file with
  // given contents.
  orrery::testing::RunOptions options;
  options.links = {{"UTILITY.DAT", "/dev/zero"}};
  options.env = {{"ORRERY_CLOCK", "43200"}};
  options.disk = ".";
  const auto run = orrery::testing::run_script(MATCHER_PATH, "Space", options);
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_EQ(run.stderr_text, "matcher: cannot open UTILITY.DAT: not a regular file (a device or a pipe)\n");
}

// The file name holds raw escape and bell bytes, which a terminal would obey, clearing the screen
// or changing its title. The message must spell them out as \x1b and \x07.
TEST(MatcherSelection, QuizFileNameWithEscapesIsShownVisiblyWhenItFails) {
  const auto run = run_matcher("Space Enter", {{"UTILITY.DAT", crlf({"a", "b", "1", "Clear,\x1b[2J\x1b]0;x\x07.QZ", "0"})}});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_TRUE(run.stderr_text.starts_with("matcher: cannot open \\x1b[2J\\x1b]0;x\\x07.QZ: ")) << run.stderr_text;
  // No raw escape byte may be left anywhere in the error output, not just in the part compared
  // above.
  EXPECT_EQ(run.stderr_text.find('\x1b'), std::string::npos) << run.stderr_text;
}

TEST(MatcherSelection, QuizWithoutAFileNameIsRefusedAndTheListComesBack) {
  Files files = three_quizzes();
  // Nothing follows the comma of the first entry, so the quiz has a title but no file. The
  // catalogue as a whole is still accepted.
  files["UTILITY.DAT"] = crlf({"a", "b", "2", "Empty,", "Rivers,RIVERS.QZ", "0"});
  const auto run = run_matcher("Space Enter snap Space snap", files);
  ASSERT_GE(run.dumps.size(), 2u) << run.stderr_text;
  EXPECT_EQ(run.dumps[0].trimmed_row(8), "THIS QUIZ CANNOT BE TAKEN:");
  // The reason is too long for one row of 40 columns and wraps at a blank, which the joining puts
  // back.
  EXPECT_EQ(run.dumps[0].trimmed_row(10) + " " + run.dumps[0].trimmed_row(11), "UTILITY.DAT gives this quiz no file name");
  EXPECT_EQ(marked_row(run.dumps[1], 10, 6, 7), 6);
  // A quiz that cannot be taken is no failure of the run, unlike a catalogue that cannot be read.
  EXPECT_EQ(run.exit_status, 0);
}

TEST(MatcherSelection, MissingCatalogueIsARunTimeFailure) {
  const auto run = run_matcher("Space", {});
  EXPECT_EQ(run.exit_status, 1);
  EXPECT_NE(run.stderr_text.find("UTILITY.DAT"), std::string::npos) << run.stderr_text;
}

TEST(MatcherSelection, RefusedQuizIsExplainedAndTheListComesBack) {
  Files files = three_quizzes();
  // Only one item follows the count of 25, yet the message expected below is about the count, so
  // that is checked before the items are read.
  files["SEAS.QZ"] = crlf({"PORT", "SEA", "25", "Odesa", "Black Sea"});
  // The first Up wraps from row 6 to Seas in row 8, which is refused. After Space the second Up
  // moves to row 7, the quiz of one item, which Esc scores at once.
  const auto run = run_matcher("Space Up Enter snap Space snap Up Enter Esc snap", files);
  ASSERT_GE(run.dumps.size(), 3u) << run.stderr_text;
  const auto& refusal = run.dumps[0];
  EXPECT_EQ(refusal.trimmed_row(8), "THIS QUIZ CANNOT BE TAKEN:");
  std::string message;
  // Joining the rows with single blanks makes the comparison independent of where the message
  // wraps.
  for (int row = 10; row <= 19; ++row) {
    const std::string line = refusal.trimmed_row(row);
    if (!line.empty()) message += (message.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(message, "SEAS.QZ, line 3: the number of items must be a whole number from 1 to 20, not \"25\"");
  EXPECT_EQ(refusal.trimmed_row(22), "Press any key to return to the list.");
  // Back on the list with the mark where it was; the other quizzes work.
  EXPECT_EQ(marked_row(run.dumps[1], 10, 6, 8), 8);
  EXPECT_EQ(run.dumps[2].trimmed_row(10), "Out of 1 items, you matched 1");
  EXPECT_EQ(run.exit_status, 0);
}

}  // namespace
