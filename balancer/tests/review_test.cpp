// "Check or change entries": every entry offered filled in, changes and
// cancellations, refusals, and the totals worked out again.
#include <gtest/gtest.h>

#include "balancer/tests/script_helpers.h"

namespace balancer::testing {
namespace {

// Drives balancer through option 2 of its final menu and compares the dumped screens with fixed
// texts. The account here balances (100 + 25 - 10 = 115), so a difference in a later summary comes
// from the entries a test changed. The review asks for the statement balance, then two fields for
// each deposit and each check, then the checkbook balance, and ends in a new summary. Enter keeps
// a field and typed characters overwrite it from the left, so the scripts depend on an exact count
// of Enters: one too few would send later keys to the wrong field.
Reconciliation small_account() {
  Reconciliation r;
  r.statement_balance = "100";
  r.deposits = {{"3/1", "5"}, {"3/2", "20"}};
  r.checks = {{"101", "7"}, {"102", "3"}};
  r.checkbook_balance = "115";
  return r;
}

// Built during static initialization. That works because through_summary, which keys_to_menu
// reads, is an inline variable defined earlier in the included header and so is initialized first.
const std::string review = keys_to_menu(small_account()) + " \"2\" Enter";

TEST(Review, OffersEachEntryFilledIn) {
  // The four Enters after the third snap pass the amount of 3/1, both fields of 3/2 and the
  // identifier of 101. The last dump is therefore taken at the amount of check 101, with its
  // identifier still in view on row 5.
  const ScriptResult result = run_balancer(review + " snap Enter snap Enter snap Enter Enter Enter Enter snap");
  ASSERT_GE(result.dumps.size(), 4u);
  const Dump& statement = result.dumps[0];
  EXPECT_EQ(statement.trimmed_row(1), " Ledgerwise:                     Check Or Change Statement Balance");
  EXPECT_EQ(statement.trimmed_row(5), "Enter balance from bank statement");
  // This field is 16 columns wide (6 characters and 10 underscores); the other fields checked here
  // are 38 wide, as in 3 + 35 or 4 + 34.
  EXPECT_EQ(statement.trimmed_row(7), "100.00__________");
  EXPECT_EQ(statement.cursor_row, 7);
  EXPECT_EQ(statement.cursor_col, 1);
  EXPECT_EQ(statement.trimmed_row(13), " Press [ENTER] if entry is correct.");
  EXPECT_EQ(statement.trimmed_row(14), "To change entry, retype it.");

  const Dump& date = result.dumps[1];
  EXPECT_EQ(date.trimmed_row(1), " Ledgerwise:                     Deposits");
  EXPECT_EQ(date.trimmed_row(3), "Date:");
  EXPECT_EQ(date.trimmed_row(5), "3/1" + std::string(35, '_'));

  const Dump& amount = result.dumps[2];
  EXPECT_EQ(amount.trimmed_row(6), "Deposit amount:");
  EXPECT_EQ(amount.trimmed_row(7), "5.00" + std::string(34, '_'));

  const Dump& check = result.dumps[3];
  EXPECT_EQ(check.trimmed_row(1), " Ledgerwise:                     Outstanding Checks");
  EXPECT_EQ(check.trimmed_row(3), "Check # or other ID:");
  EXPECT_EQ(check.trimmed_row(5), "101" + std::string(35, '_'));
}

TEST(Review, ZeroCancelsAnEntryAndTheTotalsAreWorkedOutAgain) {
  // A typed "0" overwrites only the first character: "5.00" becomes "0.00" and "7.00" becomes
  // "0.00". Each list entry takes two Enters, one for its date or identifier and one for its
  // amount.
  const std::string keys = review + " Enter" +             // statement balance kept
                           " Enter \"0\" Enter" +          // deposit 3/1 cancelled
                           " Enter Enter" +                // deposit 3/2 kept
                           " Enter \"12a\" Enter snap" +   // check 101: refused
                           " \"0\" Enter" +                // ... then cancelled
                           " Enter Enter" +                // check 102 kept
                           " Enter snap Enter snap Enter snap";
  const ScriptResult result = run_balancer(keys);
  ASSERT_GE(result.dumps.size(), 4u);
  const Dump& refused = result.dumps[0];
  EXPECT_EQ(refused.trimmed_row(21), " Numbers only.  Re-enter last number.");
  EXPECT_EQ(refused.trimmed_row(22), "To cancel this entry, enter 0.");
  EXPECT_EQ(refused.trimmed_row(7), "7.00" + std::string(34, '_'));  // asked again from the stored value
  // One buzz for the whole script: only "12a" is refused, and the two cancelling zeros are
  // accepted silently.
  EXPECT_EQ(tone_count(result), 18);

  const Dump& deposits = result.dumps[1];
  // A cancelled entry keeps its row and its date at 0.00, so the list does not get shorter and 3/2
  // stays on row 8. The total is 100 + 0 + 20 = 120.
  EXPECT_EQ(deposits.trimmed_row(7), "3/1               $    0.00");
  EXPECT_EQ(deposits.trimmed_row(8), "3/2               $   20.00");
  EXPECT_EQ(deposits.trimmed_row(10), "Subtotal deposits $   20.00");
  EXPECT_EQ(deposits.trimmed_row(12), "Total balance                $  120.00");
  const Dump& checks = result.dumps[2];
  EXPECT_EQ(checks.trimmed_row(4), "101               $    0.00");
  EXPECT_EQ(checks.trimmed_row(8), "Outstanding       $    3.00");
  const Dump& reckoning = result.dumps[3];
  EXPECT_EQ(reckoning.trimmed_row(11), "Calculated balance          $   117.00");
  // 120.00 - 3.00 = 117.00 calculated, against the unchanged checkbook balance of 115.00.
  EXPECT_EQ(reckoning.trimmed_row(14), "               Difference   $     2.00");
}

TEST(Review, RefusedValuesAreAskedAgainUntilTheyPass) {
  // The first two Enters keep the statement balance and the date 3/1. A refusal stays on the same
  // field, so the following text needs no extra Enter to get back to it.
  const std::string keys = review + " Enter Enter" +
                           " \"12a\" Enter snap" +        // deposit amount: not a number
                           " \"1,234.56\" Enter snap" +   // a comma
                           " \"1234.56\" Enter" +         // accepted
                           " Enter Enter" +
                           " \"ABCDEFGHIJKLMNOPQR\" Enter snap" +  // 18 characters
                           " \"ABCDEFGHIJKLMNOPQ\" Enter Enter Enter Enter Enter snap";
  const ScriptResult result = run_balancer(keys);
  ASSERT_GE(result.dumps.size(), 4u);
  EXPECT_EQ(result.dumps[0].trimmed_row(21), " Numbers only.  Re-enter last number.");
  // The deposit prompt has no comma after "entry", while the check prompt in the cancelling test
  // has one; the two texts must not be merged.
  EXPECT_EQ(result.dumps[0].trimmed_row(22), "To cancel this entry enter 0.");
  EXPECT_EQ(result.dumps[0].trimmed_row(6), "Deposit amount:");
  // Written over the longer message, whose end stays visible.
  EXPECT_EQ(result.dumps[1].trimmed_row(21), "No commas.  Re-enter last number.ber.");
  EXPECT_EQ(result.dumps[2].trimmed_row(21), "Limit check ID to less than");
  EXPECT_EQ(result.dumps[2].trimmed_row(22), "18 characters.  Try again");
  // The refused identifier is not stored: the field is offered again with 101.
  EXPECT_EQ(result.dumps[2].trimmed_row(5), "101" + std::string(35, '_'));
  const Dump& summary = result.dumps[3];
  EXPECT_EQ(summary.trimmed_row(7), "3/1               $ 1234.56");
  // 1234.56 + 20.00; the two refused amounts left nothing behind in the total.
  EXPECT_EQ(summary.trimmed_row(10), "Subtotal deposits $ 1254.56");
}

TEST(Review, ARefusedCheckbookBalanceKeepsItsMessageInView) {
  // One Enter for the statement balance, four for the two deposits and four for the two checks
  // lead to the checkbook balance.
  const std::string keys = review + " Enter" + " Enter Enter Enter Enter" + " Enter Enter Enter Enter" +
                           " \"x\" Enter snap" +  // "x15.00": refused
                           " Enter snap";           // the stored balance, accepted
  const ScriptResult result = run_balancer(keys);
  ASSERT_GE(result.dumps.size(), 2u);
  const Dump& refused = result.dumps[0];
  EXPECT_EQ(refused.trimmed_row(1), " Ledgerwise:                     Checkbook Balance");
  EXPECT_EQ(refused.trimmed_row(4), "Checkbook balance:");
  EXPECT_EQ(refused.trimmed_row(6), "115.00" + std::string(32, '_'));
  EXPECT_EQ(refused.trimmed_row(21), " Numbers only.  Re-enter last number.");
  // A single Enter is enough after the refusal, because the field was filled again with the stored
  // 115.00 and not left as "x15.00".
  EXPECT_EQ(result.dumps[1].trimmed_row(1), " Ledgerwise:                     Summary:");
}

TEST(Review, ClearingAFieldKeepsTheStoredValue) {
  // Over "100.00": the cursor goes to the end of the entry and Backspace
  // empties it; Enter then keeps 100.00.
  const std::string clear = " \"1\" Right Right Right Right Right Backspace Backspace Backspace Backspace Backspace "
                            "Backspace snap Enter";
  const ScriptResult result =
      run_balancer(review + clear + " Enter Enter Enter Enter Enter Enter Enter Enter Enter snap");
  ASSERT_GE(result.dumps.size(), 2u);
  EXPECT_EQ(result.dumps[0].trimmed_row(7), std::string(16, '_'));
  EXPECT_EQ(result.last_dump().trimmed_row(4), "Statement balance            $  100.00");
}

TEST(Review, RightArrowInColumnOneBuzzes) {
  const ScriptResult result = run_balancer(review + " Right");
  // Exactly one buzz, and the cursor does not leave column 1.
  EXPECT_EQ(tone_count(result), 18);
  EXPECT_EQ(result.last_dump().cursor_col, 1);
}

TEST(Review, FullListsAreReviewedToTheirLastEntry) {
  // 50 deposits and 100 checks leave no end marker: the review must still
  // reach and copy back the last slot of each list.
  Reconciliation r;
  r.statement_balance = "0";
  r.checkbook_balance = "0";
  for (int n = 1; n <= 50; ++n) r.deposits.push_back({"d" + std::to_string(n), "1"});
  for (int n = 1; n <= 100; ++n) r.checks.push_back({"c" + std::to_string(n), "1"});
  // Three sections, three deposit pauses and seven check pauses.
  std::string keys = keys_to_summary(r);
  for (int n = 0; n < 13; ++n) keys += " Enter";
  keys += " \"2\" Enter Enter";                                        // statement balance kept
  // The loops stop one short of the end, at 49 and 99 entries, so that the last entry of each list
  // gets its own keys.
  for (int n = 1; n < 50; ++n) keys += " Enter Enter";
  keys += " Enter \"2\" Enter";                                        // deposit 50 becomes 2.00
  for (int n = 1; n < 100; ++n) keys += " Enter Enter";
  keys += " Enter \"3\" Enter Enter";                                  // check 100 becomes 3.00
  // Three Enters pass the deposit pauses to the last page. Of the next eight, one leaves the
  // deposits and seven pass the check pauses.
  keys += " Enter Enter Enter snap Enter Enter Enter Enter Enter Enter Enter Enter snap";
  const ScriptResult result = run_balancer(keys);
  ASSERT_GE(result.dumps.size(), 2u) << result.end_reason();
  const Dump& deposits = result.dumps[0];
  // The pauses come before entries 14, 28 and 42; d42 opens the last page on row 3, which puts d50
  // on row 11. The subtotal is 49 x 1.00 + 2.00.
  EXPECT_EQ(deposits.trimmed_row(11), "d50               $    2.00");
  EXPECT_EQ(deposits.trimmed_row(13), "Subtotal deposits $   51.00");
  const Dump& checks = result.dumps[1];
  // The seventh pause comes before c98, so c100 is the third row of its page. The sum is 99 x 1.00
  // + 3.00.
  EXPECT_EQ(checks.trimmed_row(5), "c100              $    3.00");
  EXPECT_EQ(checks.trimmed_row(8), "Outstanding       $  102.00");
}

TEST(Review, WithNoEntriesTheListsArePassedOver) {
  Reconciliation r;
  r.checkbook_balance = "0";
  r.statement_balance = "0";
  // With both lists empty, the one Enter that keeps the statement balance must lead straight to
  // the checkbook balance.
  const ScriptResult result = run_balancer(keys_to_menu(r) + " \"2\" Enter Enter");
  EXPECT_EQ(result.last_dump().trimmed_row(1), " Ledgerwise:                     Checkbook Balance");
  EXPECT_EQ(result.last_dump().trimmed_row(4), "Checkbook balance:");
  EXPECT_EQ(result.last_dump().trimmed_row(6), "0.00" + std::string(34, '_'));
}

}  // namespace
}  // namespace balancer::testing
