// The title screen, the order of the phases and the way out to the menu program.
#include <gtest/gtest.h>

#include "balancer/tests/script_helpers.h"

namespace balancer::testing {
namespace {

// The script holds no keys, so the last dump is the title screen still waiting. Rows, columns and
// attributes in these tests count from 1.
TEST(TitleScreen, CentresItsLinesOverTheDollarPattern) {
  const ScriptResult result = run_balancer("");
  // An ASSERT, because a run that ended for another reason would leave a different screen, and
  // every check below would then mislead.
  ASSERT_EQ(result.end_reason(), "keys") << result.stderr_text;
  const Dump& title = result.last_dump();
  EXPECT_EQ(title.trimmed_row(1), "");
  EXPECT_EQ(title.trimmed_row(24), "");
  EXPECT_EQ(title.trimmed_row(25), "");
  EXPECT_EQ(title.row(2), std::string(80, '$'));
  EXPECT_EQ(title.row(23), std::string(80, '$'));
  // An attribute holds the background in its high digit and the foreground in its low one: 0x72 is
  // green on white. The two cells checked are opposite corners of the pattern.
  EXPECT_EQ(title.attribute(2, 1), 0x72);
  EXPECT_EQ(title.attribute(23, 80), 0x72);

  struct Line {
    int row;
    std::string text;
    int column;
    std::uint8_t attribute;
  };
  // Each column is 40 minus half the text's length, rounded down, with the text's own outer spaces
  // counted. " Ledgerwise " has 12 characters, so 40 - 6 = 34; " Orrery Presents " has 17, so 40 -
  // 8 = 32.
  const Line lines[] = {
      {5, " Orrery Presents ", 32, 0x07},
      {7, " Ledgerwise ", 34, 0x70},
      {20, " Press a key. ", 33, 0x07},
  };
  for (const Line& line : lines) {
    // Columns count from 1 but string offsets from 0. For row 7 the text starts at offset 33, and
    // the dollars touching it are at 32 and 45.
    const auto start = static_cast<std::size_t>(line.column - 1);
    EXPECT_EQ(title.row(line.row).substr(start, line.text.size()), line.text) << "row " << line.row;
    EXPECT_EQ(title.row(line.row)[start - 1], '$') << "row " << line.row;
    EXPECT_EQ(title.row(line.row)[start + line.text.size()], '$') << "row " << line.row;
    EXPECT_EQ(title.attribute(line.row, line.column), line.attribute) << "row " << line.row;
    EXPECT_EQ(title.attribute(line.row, line.column - 1), 0x72) << "row " << line.row;
  }
  // The credit and rights lines stand on rows 9 to 12, 15, 17 and 18 in white on black.
  for (const int row : {9, 10, 11, 12, 15, 17, 18}) {
    // The wording is left open here; column 40 lies inside any line centred as above.
    EXPECT_NE(title.row(row), std::string(80, '$')) << "row " << row;
    EXPECT_EQ(title.attribute(row, 40), 0x07) << "row " << row;
  }
  for (const int row : {6, 8, 13, 14, 16, 19}) EXPECT_EQ(title.row(row), std::string(80, '$')) << "row " << row;
}

TEST(TitleScreen, AnyKeyLeadsToTheStatement) {
  // A key other than Enter, to show that the title does not insist on Enter.
  const ScriptResult result = run_balancer("char:120");
  const Dump& screen = result.last_dump();
  EXPECT_EQ(screen.trimmed_row(1), " Ledgerwise:                     First Things First");
  EXPECT_EQ(screen.attribute(1, 1), 0x70);
  // The inverse bar is just as wide as its text: the last letter is in column 51, and column 52 is
  // back to 0x07.
  EXPECT_EQ(screen.attribute(1, 51), 0x70);
  EXPECT_EQ(screen.attribute(1, 52), 0x07);
  EXPECT_EQ(screen.trimmed_row(4), "Enter statement date: ________________");
  EXPECT_EQ(screen.cursor_row, 4);
  // The prompt and its space take 22 columns, so the cursor stands on the field's first
  // underscore.
  EXPECT_EQ(screen.cursor_col, 23);
  EXPECT_TRUE(screen.cursor_on);
  EXPECT_EQ(screen.trimmed_row(13), " This is the date on your bank statement usually found next");
  EXPECT_EQ(screen.trimmed_row(14), "to the 'ending balance'.");
}

TEST(PhaseOrder, EachPhaseShowsItsScreenInTurn) {
  // Enter leaves the title and the date is answered; then each empty entry passes one phase. Every
  // snap records the screen reached, giving dumps 0 to 4: balance, deposits, checks, checkbook,
  // summary.
  const std::string keys = "Enter" + entry("3/31/88") + " snap" + entry("") + " snap" + entry("") + " snap" +
                           entry("") + " snap" + entry("") + " snap";
  const ScriptResult result = run_balancer(keys);
  // Guards the indexing below, which goes up to dumps[4].
  ASSERT_GE(result.dumps.size(), 5u);
  EXPECT_EQ(result.dumps[0].trimmed_row(7), "Enter balance from");
  EXPECT_EQ(result.dumps[0].trimmed_row(8), "bank statement:   $_______________");
  EXPECT_EQ(result.dumps[0].cursor_col, 20);
  EXPECT_EQ(result.dumps[0].trimmed_row(13), " This is the ending balance on your bank statement -- next");

  const Dump& deposits = result.dumps[1];
  EXPECT_EQ(deposits.trimmed_row(1), " Ledgerwise:                     Deposits Not Credited");
  EXPECT_EQ(deposits.trimmed_row(2), "");
  EXPECT_EQ(deposits.trimmed_row(3), "Enter dates & deposits not credited on bank statement.");
  EXPECT_EQ(deposits.trimmed_row(7), "Enter date of deposit: _______________");
  // Help starts on row 13, so this is the third line of its text.
  EXPECT_EQ(deposits.trimmed_row(15), "press [ENTER].");

  const Dump& checks = result.dumps[2];
  EXPECT_EQ(checks.trimmed_row(1), " Ledgerwise:                     Outstanding Checks");
  EXPECT_EQ(checks.trimmed_row(3), "Enter outstanding checks.");
  EXPECT_EQ(checks.trimmed_row(4), "First the check # or or other ID, then the amount.");
  EXPECT_EQ(checks.trimmed_row(7), "Check # or other ID: ________________");

  const Dump& checkbook = result.dumps[3];
  EXPECT_EQ(checkbook.trimmed_row(1), " Ledgerwise:                     Checkbook Balance");
  EXPECT_EQ(checkbook.trimmed_row(3), "Your checkbook balance should reflect any service charges");
  EXPECT_EQ(checkbook.trimmed_row(4), "deducted by the bank and any interest paid you by the bank.");
  EXPECT_EQ(checkbook.trimmed_row(7), "Enter checkbook balance $ ____________");
  EXPECT_EQ(checkbook.cursor_col, 27);
  // Help text 7 has four lines: rows 13 to 16.
  EXPECT_EQ(checkbook.trimmed_row(16), " Check your statement for the amounts.");
  EXPECT_EQ(checkbook.trimmed_row(17), "");

  EXPECT_EQ(result.dumps[4].trimmed_row(1), " Ledgerwise:                     Summary:");
}

TEST(Quit, ShowsTheNoticeAndStartsTheMenuProgram) {
  // Item 6 of the final menu is Quit.
  const ScriptResult result = run_balancer(keys_to_menu(balanced_example()) + " \"6\" Enter");
  EXPECT_EQ(result.end_reason(), "started");
  EXPECT_EQ(result.exit_status, 0);
  EXPECT_TRUE(result.logged("start_program gomenu"));
  const Dump& notice = result.last_dump();
  EXPECT_EQ(notice.trimmed_row(9), std::string(23, ' ') + "Returning to Orrery Main Menu");
  // The inverse part begins with the first letter, after 23 plain spaces.
  EXPECT_EQ(notice.attribute(9, 24), 0x70);
  EXPECT_EQ(notice.attribute(9, 23), 0x07);
}

}  // namespace
}  // namespace balancer::testing
