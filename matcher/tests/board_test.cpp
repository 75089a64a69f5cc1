// The matching board through script mode: its rows and colours, the mark,
// picking up, carrying and dropping answers.
#include <gtest/gtest.h>

#include <algorithm>

#include "matcher/tests/matcher_run.h"

namespace {

using namespace matcher_test;

// With one quiz in the catalogue, Space opens the list and Enter takes that quiz. Its eight items
// fill rows 3 to 10 of the board, which is why the tests search those rows for the mark.
Files rivers_quiz() {
  return {{"UTILITY.DAT", catalogue_text({{"Rivers", "RIVERS.QZ"}})},
          {"RIVERS.QZ", quiz_text("CITY", "RIVER", eight_rivers())}};
}

// Both status texts are 39 characters long, the width the tests cut from row 24, so the blanks at
// the ends of the carrying text count in the comparison.
const std::string browsing_status = "ARROWS=UP/DOWN, SPACE=PICK UP, ESC=QUIT";
const std::string carrying_status = "   ARROWS=UP/DOWN, SPACE = DROP ANSWER ";

// Cuts first and fills afterwards, so the result has exactly the given width: "Dresden" at width
// 20 becomes 7 letters and 13 blanks.
std::string padded(const std::string& text, std::size_t width) {
  std::string field = text.substr(0, width);
  field.resize(width, ' ');
  return field;
}

// The dealt answers, from a run that stops on the freshly drawn board.
std::vector<std::string> deal_of(const Files& files, int n) {
  // The keys hold no snap, so the board is read from the last dump, taken when the script runs out
  // of keys. An end for another reason would mean that the dump may not show the board.
  const auto run = run_matcher("Space Enter", files);
  EXPECT_EQ(run.end_reason(), "keys") << run.stderr_text;
  return board_answers(run.last_dump(), n);
}

// Checks the fresh board as a whole screen of text first, then by sample cells for its colours.
TEST(MatcherBoard, RowsAndColours) {
  const auto run = run_matcher("Space Enter snap", rivers_quiz());
  ASSERT_GE(run.dumps.size(), 1u) << run.stderr_text;
  const auto& board = run.dumps[0];
  const auto deal = board_answers(board, 8);

  // The order depends on the deal, so both lists are sorted before they are compared. An answer
  // dealt twice would push another one out and make the lists differ.
  auto sorted_deal = deal;
  auto sorted_answers = answers_of(eight_rivers());
  std::sort(sorted_deal.begin(), sorted_deal.end());
  std::sort(sorted_answers.begin(), sorted_answers.end());
  EXPECT_EQ(sorted_deal, sorted_answers) << "each answer is dealt exactly once";

  // Row 1 holds the headings, row 2 a rule, rows 3 to 10 the items and row 11 the second rule. The
  // twelve bare line ends are the empty rows 12 to 23, which put the status on row 24.
  std::string expected = "CITY                RIVER\n" + std::string(39, '+') + "\n";
  for (int p = 1; p <= 8; ++p) {
    // Items keep the order of the quiz file while answers follow the deal. The item field is 20
    // columns wide, so the answer starts in column 21.
    expected += padded(eight_rivers()[static_cast<std::size_t>(p - 1)].first, 20) + deal[static_cast<std::size_t>(p - 1)];
    expected += "\n";
  }
  expected += std::string(39, '+') + "\n" + std::string(12, '\n') + browsing_status + "\n";
  EXPECT_EQ(board.screen(), expected);

  // In an attribute the high hex digit is the background and the low one the foreground: 0x70 is
  // black on white, 0x03 cyan on black.
  EXPECT_EQ(board.attribute(1, 1), 0x09);
  EXPECT_EQ(board.attribute(1, 21), 0x09);
  EXPECT_EQ(board.attribute(2, 1), 0x0F);
  EXPECT_EQ(board.attribute(11, 39), 0x0F);
  for (int row = 3; row <= 10; ++row) {
    // Columns 1 and 20 are the two ends of the item's bar. Column 20 lies beyond the text of these
    // short names, so this also shows that the bar is filled to its full width.
    EXPECT_EQ(board.attribute(row, 1), 0x70) << "row " << row;
    EXPECT_EQ(board.attribute(row, 20), 0x70) << "row " << row;
    // The top row is marked: its whole 19-column field is reversed.
    EXPECT_EQ(board.attribute(row, 21), row == 3 ? 0x70 : 0x03) << "row " << row;
  }
  EXPECT_EQ(board.attribute(3, 39), 0x70);
  EXPECT_EQ(board.attribute(24, 1), 0x0A);
  EXPECT_EQ(board.attribute(24, 39), 0x0A);
}

// Two separate runs must deal alike, because other tests read the deal in one run and build the
// keys for a second run from it.
TEST(MatcherBoard, TheDealIsTheSameOnEveryRunAtTheSameClock) {
  EXPECT_EQ(deal_of(rivers_quiz(), 8), deal_of(rivers_quiz(), 8));
}

TEST(MatcherBoard, DropExchangesExactlyTwoRows) {
  // Picked up on row 4, dropped on row 7.
  const auto run = run_matcher("Space Enter snap Down Space Down Down Down Space snap", rivers_quiz());
  ASSERT_GE(run.dumps.size(), 2u) << run.stderr_text;
  auto expected = board_answers(run.dumps[0], 8);
  // Position p stands on row p + 2 and has index p - 1, so rows 4 and 7 are indexes 1 and 4.
  std::swap(expected[1], expected[4]);
  const auto& after = run.dumps[1];
  EXPECT_EQ(board_answers(after, 8), expected);
  // A result of 3 also means that no second row is marked, since marked_row gives -1 for two.
  EXPECT_EQ(marked_row(after, 21, 3, 10), 3) << "the mark is back on the top row";
  EXPECT_EQ(after.row(24).substr(0, 39), browsing_status);
  for (int row = 4; row <= 10; ++row) EXPECT_EQ(after.attribute(row, 21), 0x03) << "row " << row;
}

// The five snaps show the fresh board, the answer picked up on row 4, carried to row 5, the same
// after Esc, and dropped on row 5.
TEST(MatcherBoard, CarryingLooksAndEscWhileCarrying) {
  const auto run = run_matcher("Space Enter snap Down Space snap Down snap Esc snap Space snap", rivers_quiz());
  ASSERT_GE(run.dumps.size(), 5u) << run.stderr_text;
  const auto deal = board_answers(run.dumps[0], 8);

  const auto& picked = run.dumps[1];
  EXPECT_EQ(picked.attribute(4, 21), 0x0E);
  EXPECT_EQ(picked.attribute(4, 39), 0x0E);
  EXPECT_EQ(picked.row(24).substr(0, 39), carrying_status);
  EXPECT_EQ(board_answers(picked, 8), deal);

  // Carried one row down: the row left shows its own answer plain again.
  const auto& carried = run.dumps[2];
  EXPECT_EQ(carried.attribute(4, 21), 0x03);
  EXPECT_EQ(carried.attribute(5, 21), 0x0E);
  EXPECT_EQ(carried.attribute(5, 39), 0x0E);
  auto shown = deal;
  // While carried, the answer of row 4 shows on both rows 4 and 5, and the answer of row 5 is
  // hidden. The exchange itself waits for the drop.
  shown[2] = deal[1];
  EXPECT_EQ(board_answers(carried, 8), shown);

  // Esc while carrying changes nothing: the board is still there.
  EXPECT_EQ(run.dumps[3].screen(), carried.screen());
  // The text alone would not show a lost carrying look, so the colours are compared as well.
  EXPECT_EQ(run.dumps[3].attributes, carried.attributes);

  // Dropped on row 5: rows 4 and 5 have exchanged their answers.
  auto dropped = deal;
  std::swap(dropped[1], dropped[2]);
  EXPECT_EQ(board_answers(run.dumps[4], 8), dropped);
  EXPECT_EQ(marked_row(run.dumps[4], 21, 3, 10), 3);
  EXPECT_EQ(run.dumps[4].row(24).substr(0, 39), browsing_status);
}

// Picking up and dropping on row 5 exchanges a position with itself, which must leave the deal as
// it was and still send the mark back to the top.
TEST(MatcherBoard, SpaceTwiceChangesNothing) {
  const auto run = run_matcher("Space Enter snap Down Down Space Space snap", rivers_quiz());
  ASSERT_GE(run.dumps.size(), 2u) << run.stderr_text;
  // The answer is back where it was (the plain look now fills its field,
  // which the first drawing did not, so only the texts are compared).
  EXPECT_EQ(run.dumps[1].screen(), run.dumps[0].screen());
  EXPECT_EQ(board_answers(run.dumps[1], 8), board_answers(run.dumps[0], 8));
  EXPECT_EQ(marked_row(run.dumps[1], 21, 3, 10), 3);
  EXPECT_EQ(run.dumps[1].attribute(5, 21), 0x03);
}

// Up from row 3 must lead to row 10 and Down from row 10 to row 3, first with the plain mark and
// then with an answer in hand.
TEST(MatcherBoard, MarkWrapsWhileBrowsingAndCarrying) {
  const auto run = run_matcher("Space Enter snap Up snap Down snap Space Up snap Down snap", rivers_quiz());
  ASSERT_GE(run.dumps.size(), 5u) << run.stderr_text;
  const auto deal = board_answers(run.dumps[0], 8);
  EXPECT_EQ(marked_row(run.dumps[1], 21, 3, 10), 10);
  EXPECT_EQ(marked_row(run.dumps[2], 21, 3, 10), 3);

  // The top answer carried up past the first row to the last, then back.
  const auto& at_bottom = run.dumps[3];
  EXPECT_EQ(at_bottom.attribute(10, 21), 0x0E);
  EXPECT_EQ(board_answers(at_bottom, 8)[7], deal[0]);
  EXPECT_EQ(at_bottom.attribute(3, 21), 0x03);
  const auto& at_top = run.dumps[4];
  EXPECT_EQ(at_top.attribute(3, 21), 0x0E);
  // The answer comes home without a drop, so row 10 must show its own answer again and the whole
  // deal is as before.
  EXPECT_EQ(board_answers(at_top, 8), deal);
}

// A single answer can only be dealt to its own item. Up and Down wrap onto the same row, Esc leads
// to the score and Space from there to the list of quizzes.
TEST(MatcherBoard, OneItemQuizOpensSolved) {
  Files files{{"UTILITY.DAT", catalogue_text({{"One", "ONE.QZ"}})},
              {"ONE.QZ", quiz_text("COUNTRY", "CAPITAL", {{"France", "Paris"}})}};
  const auto run = run_matcher("Space Enter snap Up snap Down snap Esc snap Space snap", files);
  ASSERT_GE(run.dumps.size(), 5u) << run.stderr_text;
  // These are the boards at the start, after Up and after Down; row 3 must stay marked in each.
  for (int i = 0; i < 3; ++i) {
    const auto& board = run.dumps[static_cast<std::size_t>(i)];
    EXPECT_EQ(board.trimmed_row(3), "France              Paris") << "snap " << i + 1;
    EXPECT_EQ(board.attribute(3, 21), 0x70) << "snap " << i + 1;
    EXPECT_EQ(board.trimmed_row(4), std::string(39, '+')) << "snap " << i + 1;
  }
  EXPECT_EQ(run.dumps[3].trimmed_row(10), "Out of 1 items, you matched 1");
  EXPECT_EQ(run.dumps[3].trimmed_row(12), "correctly; you earned a score of 100 %.");
  EXPECT_EQ(run.dumps[4].trimmed_row(1), "         QUIZZES ON THIS DISK");
}

TEST(MatcherBoard, LongTextsAreCutToTheirFieldsButScoredWhole) {
  const std::string long_item = "An item much too long for its bar";
  const std::string long_answer = "An answer far too long for its field";
  Files files{{"UTILITY.DAT", catalogue_text({{"A quiz name that is longer than the row allows", "LONG.QZ"}})},
              {"LONG.QZ", quiz_text("ITEMS WITH LONG TEXTS", "ANSWERS WITH LONG TEXTS",
                                    {{long_item, long_answer}, {"Short", "Brief"}})}};
  const auto deal = deal_of(files, 2);
  // The solved order uses the cut text because board_answers reads 19 columns. The cut ends in a
  // letter, "An answer far too l", so stripping blanks does not shorten it.
  const std::vector<std::string> solved{long_answer.substr(0, 19), "Brief"};
  const auto keys = arrange_keys(deal, solved);
  const int long_row = deal[0] == "Brief" ? 4 : 3;

  // Esc follows the arranging keys and opens the score, which the last snap records. If the deal
  // is solved already, keys is empty and Esc comes at once.
  const auto run = run_matcher("snap Space snap Enter snap " + keys + "Esc snap", files);
  ASSERT_GE(run.dumps.size(), 4u) << run.stderr_text;
  // Nine blanks and the first 31 characters of the name fill the row to column 40.
  EXPECT_EQ(run.dumps[1].trimmed_row(6), "         A quiz name that is longer than");
  const auto& board = run.dumps[2];
  // Headings have 20 columns each and can touch. An answer has 19, so column 40 stays blank on the
  // item rows.
  EXPECT_EQ(board.trimmed_row(1), "ITEMS WITH LONG TEXTANSWERS WITH LONG TE");
  EXPECT_EQ(board.row(3).substr(0, 20), long_item.substr(0, 20));
  EXPECT_EQ(board.row(long_row).substr(20), long_answer.substr(0, 19) + " ");
  EXPECT_EQ(board.trimmed_row(5), std::string(39, '+'));
  // The stored answer is whole, so putting it beside its item matches.
  EXPECT_EQ(run.last_dump().trimmed_row(12), "correctly; you earned a score of 100 %.");
}

TEST(MatcherBoard, LongAnswerIsCutInEveryLook) {
  const std::string long_answer = "An answer far too long for its field";
  Files files{{"UTILITY.DAT", catalogue_text({{"Long", "LONG.QZ"}})},
              {"LONG.QZ", quiz_text("I", "A", {{"x", long_answer}, {"y", "Brief"}})}};
  const auto deal = deal_of(files, 2);
  const int long_pos = deal[0] == "Brief" ? 2 : 1;
  // The mark starts on position 1, so one Down is needed when the long answer was dealt to
  // position 2. The later step goes the opposite way, to the other of the two rows.
  const std::string to_long = long_pos == 2 ? "Down " : "";
  const std::string other = long_pos == 2 ? "Up " : "Down ";
  // Marked, picked up, carried to the other row.
  const auto run = run_matcher("Space Enter " + to_long + "snap Space snap " + other + "snap", files);
  ASSERT_GE(run.dumps.size(), 3u) << run.stderr_text;
  const std::string field = long_answer.substr(0, 19) + " ";
  EXPECT_EQ(run.dumps[0].row(long_pos + 2).substr(20), field);
  EXPECT_EQ(run.dumps[1].row(long_pos + 2).substr(20), field);
  // 3 - long_pos turns position 1 into 2 and 2 into 1, which is the row the answer was carried to.
  EXPECT_EQ(run.dumps[2].row((3 - long_pos) + 2).substr(20), field);
  // The rule right below the two items must be intact, so the long text has not run on into it.
  EXPECT_EQ(run.dumps[2].trimmed_row(5), std::string(39, '+'));
}

}  // namespace
