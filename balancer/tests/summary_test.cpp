// The three-screen summary: the reckoning of the example account, empty
// lists, the pause in long lists and amounts too wide for their column.
#include <gtest/gtest.h>

#include "balancer/tests/script_helpers.h"

namespace balancer::testing {
namespace {

// Types an account into balancer up to its summary and compares the three sections, deposits,
// checks and reckoning, with fixed texts row by row. One Enter leads from a section to the next
// and from the third to the final menu; a long list takes further Enters for its pauses. A snap
// before an Enter dumps the section being left, and the end of the script adds one more dump. That
// is why three snaps give four dumps here, and why tests without a snap can read last_dump.
TEST(Summary, TheBalancedExampleOnThreeScreens) {
  const ScriptResult result = run_balancer(keys_to_summary(balanced_example()) + " snap Enter snap Enter snap Enter");
  ASSERT_GE(result.dumps.size(), 4u);
  const std::string press_enter = "Press [ENTER] to continue";
  // The prompt stands on row 23 in each section, and the newline counts follow from that: this
  // section ends on row 12, so 11 are needed; the checks end on row 8 and take 15, the reckoning
  // on row 14 and takes 9.
  EXPECT_EQ(screen_text(result.dumps[0]), balanced_deposits_section + std::string(11, '\n') + press_enter);
  // Column 41 holds the last character of the heading. The attribute changes right behind it, so
  // the highlight covers the text and not the whole row.
  EXPECT_EQ(result.dumps[0].attribute(1, 41), 0x70);
  EXPECT_EQ(result.dumps[0].attribute(1, 42), 0x07);
  EXPECT_EQ(result.dumps[0].attribute(4, 1), 0x07);

  EXPECT_EQ(screen_text(result.dumps[1]),
            checks_heading + "\n\n" + balanced_checks_list + std::string(15, '\n') + press_enter);

  // The reckoning stands on rows 8 to 14.
  EXPECT_EQ(screen_text(result.dumps[2]),
            reckoning_heading + std::string(7, '\n') + balanced_reckoning + std::string(9, '\n') + press_enter);
  EXPECT_EQ(result.dumps[3].trimmed_row(1), " Ledgerwise:                     Final Options Menu");
}

TEST(Summary, ADifferenceIsShownWithoutItsSign) {
  // The calculated balance is 1250.50, so one checkbook balance is 10.00 below it and the other
  // 10.00 above; both must print the same 10.00.
  for (const std::string checkbook : {"1240.50", "1260.50"}) {
    Reconciliation r = balanced_example();
    r.checkbook_balance = checkbook;
    const ScriptResult result = run_balancer(keys_to_summary(r) + " Enter Enter");
    const Dump& reckoning = result.last_dump();
    // End column 39 puts the last digit in column 38: a 7-character amount starts in column 32,
    // two blanks after the 29-character label.
    EXPECT_EQ(reckoning.trimmed_row(12), amount_line("Balance in your checkbook   $", checkbook, 39)) << checkbook;
    EXPECT_EQ(reckoning.trimmed_row(14), "               Difference   $    10.00") << checkbook;
  }
}

TEST(Summary, NoDepositsAndNoChecks) {
  Reconciliation r;
  r.statement_date = "4/30";
  r.statement_balance = "500";
  r.checkbook_balance = "500";
  const ScriptResult result = run_balancer(keys_to_summary(r) + " snap Enter snap Enter");
  ASSERT_GE(result.dumps.size(), 3u);
  // The date starts further right than the longer 3/31/88 in the other tests, because its position
  // depends on its length.
  EXPECT_EQ(result.dumps[0].trimmed_row(2), "                 4/30");
  EXPECT_EQ(result.dumps[0].trimmed_row(6), "Deposits not shown on statement");
  // With no entries the rule follows directly under the heading, and the rows below move up by the
  // two that the example's entries take.
  EXPECT_EQ(result.dumps[0].trimmed_row(7), "                   ---------");
  EXPECT_EQ(result.dumps[0].trimmed_row(8), "Subtotal deposits $    0.00");
  EXPECT_EQ(result.dumps[0].trimmed_row(10), "Total balance                $  500.00");
  EXPECT_EQ(result.dumps[1].trimmed_row(3), "Checks not shown on statement");
  EXPECT_EQ(result.dumps[1].trimmed_row(4), "                  -----------");
  EXPECT_EQ(result.dumps[1].trimmed_row(5), "Total checks");
  EXPECT_EQ(result.dumps[1].trimmed_row(6), "Outstanding       $    0.00");
  EXPECT_EQ(result.dumps[2].trimmed_row(9), "Total checks outstanding   -$     0.00");
  EXPECT_EQ(result.dumps[2].trimmed_row(14), "Your account balances!      $     0.00");
}

TEST(Summary, EachAmountIsRoundedToCentsOnItsOwn) {
  Reconciliation r;
  r.statement_balance = "0";
  // Each 0.004 rounds to 0.00 before it is added. Rounding only the sum, 0.008, would give 0.01.
  r.deposits = {{"a", "0.004"}, {"b", "0.004"}};
  // 1.005 has no exact binary form and the nearest double lies just below it, so plain rounding of
  // that value could give 1.00. The expected 1.01 pins rounding the half cent up.
  r.checks = {{"c", "1.005"}};
  r.checkbook_balance = "-1.01";
  const ScriptResult result = run_balancer(keys_to_summary(r) + " snap Enter snap Enter");
  EXPECT_EQ(result.dumps[0].trimmed_row(10), "Subtotal deposits $    0.00");
  EXPECT_EQ(result.dumps[1].trimmed_row(7), "Outstanding       $    1.01");
  // Unlike the difference, the calculated balance keeps its sign: 0.00 - 1.01 = -1.01, which
  // equals the checkbook balance typed in.
  EXPECT_EQ(result.dumps[2].trimmed_row(11), "Calculated balance          $    -1.01");
  EXPECT_EQ(result.dumps[2].trimmed_row(14), "Your account balances!      $     0.00");
}

TEST(Summary, TheListPausesBeforeThe14thEntry) {
  Reconciliation r;
  // Deposit n has the amount n, so a skipped or repeated entry at the page break would change the
  // subtotal: 1 + 2 + ... + 14 = 105.
  for (int n = 1; n <= 14; ++n) r.deposits.push_back({"d" + std::to_string(n), std::to_string(n)});
  const ScriptResult result = run_balancer(keys_to_summary(r) + " snap Enter snap");
  ASSERT_GE(result.dumps.size(), 2u);
  const Dump& first = result.dumps[0];
  EXPECT_EQ(first.trimmed_row(7), "d1                $    1.00");
  EXPECT_EQ(first.trimmed_row(19), "d13               $   13.00");
  // The 14th entry must not appear before Enter is pressed.
  EXPECT_EQ(first.trimmed_row(20), "");
  EXPECT_EQ(first.trimmed_row(23), "Press [ENTER] to continue");
  const Dump& second = result.dumps[1];
  // The new page repeats the date but not the headings, so the list goes on from row 3 and not
  // from row 7.
  EXPECT_EQ(second.trimmed_row(2), "               3/31/88");
  EXPECT_EQ(second.trimmed_row(3), "d14               $   14.00");
  EXPECT_EQ(second.trimmed_row(4), "                   ---------");
  EXPECT_EQ(second.trimmed_row(5), "Subtotal deposits $  105.00");
  // The default statement balance of 1000.00 plus 105.00, deposits from both pages included.
  EXPECT_EQ(second.trimmed_row(7), "Total balance                $ 1105.00");
  EXPECT_EQ(second.trimmed_row(23), "Press [ENTER] to continue");
}

TEST(Summary, ThirteenDepositsFitWithoutAPause) {
  Reconciliation r;
  for (int n = 1; n <= 13; ++n) r.deposits.push_back({"d" + std::to_string(n), "1"});
  const ScriptResult result = run_balancer(keys_to_summary(r) + " snap");
  const Dump& screen = result.dumps.front();
  // The empty line after the total ends on row 24 and scrolls the screen
  // up by one row before the prompt is written on row 23.
  EXPECT_EQ(screen.trimmed_row(1), "               3/31/88");
  // Without the scroll d13 would be on row 19, as on the first page of the 14-entry list; the rows
  // below it are one higher for the same reason.
  EXPECT_EQ(screen.trimmed_row(18), "d13               $    1.00");
  EXPECT_EQ(screen.trimmed_row(19), "                   ---------");
  EXPECT_EQ(screen.trimmed_row(20), "Subtotal deposits $   13.00");
  EXPECT_EQ(screen.trimmed_row(22), "Total balance                $ 1013.00");
  EXPECT_EQ(screen.trimmed_row(23), "Press [ENTER] to continue");
}

TEST(Summary, WideAmountsContinueOnTheNextLine) {
  Reconciliation r;
  // 12000 + 345.67 = 12345.67, eight characters long. Sections 1 and 2 have eight columns after
  // the "$" and section 3 has nine, so with its leading blank this total fits only in section 3.
  r.statement_balance = "12000";
  r.deposits = {{"3/1", "345.67"}};
  r.checks = {{"big", "123456.78"}};
  r.checkbook_balance = "0";
  const ScriptResult result = run_balancer(keys_to_summary(r) + " snap Enter snap Enter snap");
  ASSERT_GE(result.dumps.size(), 3u);
  // " 12345.67" does not fit behind the 30-character label of section 1...
  EXPECT_EQ(result.dumps[0].trimmed_row(11), "Total balance                $");
  // The amount moves down whole, and the "$" stays behind on the row above.
  EXPECT_EQ(result.dumps[0].trimmed_row(12), "                              12345.67");
  // ...nor does a 9-character amount after the "$" in column 19.
  EXPECT_EQ(result.dumps[1].trimmed_row(4), "big               $");
  EXPECT_EQ(result.dumps[1].trimmed_row(5), "                  123456.78");
  // Behind the 29-character label of section 3 it fits.
  EXPECT_EQ(result.dumps[2].trimmed_row(8), "Total balance               $ 12345.67");
}

TEST(Summary, AnyKeyButEnterShowsTheChecksAgain) {
  // The first Enter leaves the deposits. Space and character 97, the letter a in ASCII, each bring
  // the checks up again, and only the next Enter goes on to the reckoning.
  const ScriptResult result = run_balancer(keys_to_summary(balanced_example()) + " Enter Space snap char:97 snap Enter snap");
  ASSERT_GE(result.dumps.size(), 3u);
  EXPECT_EQ(result.dumps[0].trimmed_row(1), " Ledgerwise:                     Outstanding Checks");
  // The list itself is written again, not just the heading.
  EXPECT_EQ(result.dumps[0].trimmed_row(4), "101               $   75.25");
  EXPECT_EQ(result.dumps[1].trimmed_row(1), " Ledgerwise:                     Outstanding Checks");
  EXPECT_EQ(result.dumps[2].trimmed_row(1), " Ledgerwise:                     Summary:");
}

}  // namespace
}  // namespace balancer::testing
