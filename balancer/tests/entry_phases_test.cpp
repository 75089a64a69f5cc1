// The four entry phases: what they accept, what they refuse and with which
// message, and the choice after an empty amount.
#include <gtest/gtest.h>

#include "balancer/tests/script_helpers.h"

namespace balancer::testing {
namespace {

// Each constant extends the one before and so must be defined after it. Together they lead a run
// to the balance prompt, the first deposit and, through an empty deposit date, the first check.
const std::string to_balance = "Enter" + entry("3/31/88");
const std::string to_deposits = to_balance + entry("1000");
const std::string to_checks = to_deposits + entry("");

// The keys run out right after the refused entry, so the last dump shows the prompt waiting again
// with the message still in place. Every balance here fails after completion, for example "12a" as
// "12a.00".
TEST(AmountTest, RefusedStatementBalancesGetTheirMessageOnRow21) {
  const std::string numbers_only = " Numbers only.  Re-enter last number.";
  const std::string no_commas = "No commas.  Re-enter last number.";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"1,000.00", no_commas}, {"1,000", no_commas},     {"$1,0", no_commas},   {"$12.50", numbers_only},
      {"12 50", numbers_only}, {" 5", numbers_only},     {"12a", numbers_only},
  };
  for (const auto& [typed_balance, message] : cases) {
    const ScriptResult result = run_balancer(to_balance + entry(typed_balance));
    const Dump& screen = result.last_dump();
    EXPECT_EQ(screen.trimmed_row(20), "") << typed_balance;
    EXPECT_EQ(screen.trimmed_row(21), message) << typed_balance;
    // 0x70 is reversed and 0x07 normal video. Testing the first column, the last one and the one
    // after it proves that the highlight is exactly as long as the message.
    EXPECT_EQ(screen.attribute(21, 1), 0x70) << typed_balance;
    EXPECT_EQ(screen.attribute(21, static_cast<int>(message.size())), 0x70) << typed_balance;
    EXPECT_EQ(screen.attribute(21, static_cast<int>(message.size()) + 1), 0x07) << typed_balance;
    // One error buzz is 18 tones, so this also proves that the refusal buzzed once.
    EXPECT_EQ(tone_count(result), 18) << typed_balance;
    // Asked again: the prompt and a fresh field.
    EXPECT_EQ(screen.trimmed_row(8), "bank statement:   $_______________") << typed_balance;
    EXPECT_EQ(screen.cursor_row, 8) << typed_balance;
    EXPECT_EQ(screen.cursor_col, 20) << typed_balance;
  }
}

// The first message has 37 characters and the second 33, so columns 34 to 37 keep the old "ber."
// with its highlight. Row 21 is overwritten, not cleared, between two refusals.
TEST(AmountTest, AShorterMessageLeavesTheEndOfTheLongerOne) {
  const ScriptResult result = run_balancer(to_balance + entry("12a") + entry("1,0"));
  EXPECT_EQ(result.last_dump().trimmed_row(21), "No commas.  Re-enter last number.ber.");
  EXPECT_EQ(result.last_dump().attribute(21, 34), 0x70);
}

// The stored text is shown as completed, while the total is computed from the number it starts
// with: "1.2.3" stays "1.2.3" but counts as 1.20, and "--5" counts as zero.
TEST(AmountTest, AcceptedBalancesAreCompletedAndCountTheirLeadingNumber) {
  struct Case {
    std::string typed;
    std::string stored;
    std::string total;
  };
  const Case cases[] = {
      {"12.5", "12.50", " 12.50"}, {"12", "12.00", " 12.00"}, {"12.", "12.00", " 12.00"},
      {".5", ".50", " .50"},       {"-3", "-3.00", "-3.00"},  {"", ".00", " 0.00"},
      {"1.2.3", "1.2.3", " 1.20"}, {"--5", "--5.00", " 0.00"}, {"5-", "5-.00", " 5.00"},
      {".", ".00", " 0.00"},
  };
  for (const Case& c : cases) {
    // After the balance, the empty entries end the deposits, end the checks and leave the
    // checkbook at zero. The run then waits at the end of the first summary section, and with no
    // deposits the total balance equals the balance typed.
    const ScriptResult result = run_balancer("Enter" + entry("") + entry(c.typed) + entry("") + entry("") + entry(""));
    const Dump& summary = result.last_dump();
    EXPECT_EQ(summary.trimmed_row(4), amount_line("Statement balance            $", c.stored, 39)) << c.typed;
    EXPECT_EQ(summary.trimmed_row(10), amount_line("Total balance                $", c.total, 39)) << c.typed;
  }
}

// The limit counts the characters of the entry, not the width of its field, so a text lengthened
// with Insert can exceed it.
TEST(LengthTest, EighteenCharactersAreRefusedSeventeenPass) {
  // Fifteen characters fill the deposit date field; Insert makes room for more.
  const std::string fifteen = R"("ABCDEFGHIJKLMNO" Left)";
  // Left puts the cursor on the "O" and each Insert pushes it one place to the right: 15
  // characters and three blanks make 18.
  const ScriptResult refused = run_balancer(to_deposits + fifteen + " Insert Insert Insert Enter");
  const Dump& again = refused.last_dump();
  EXPECT_EQ(again.trimmed_row(21), "Limit check ID to less than");
  EXPECT_EQ(again.trimmed_row(22), "18 characters.  Try again");
  EXPECT_EQ(again.attribute(22, 25), 0x70);
  EXPECT_EQ(again.trimmed_row(7), "Enter date of deposit: _______________");
  EXPECT_EQ(again.cursor_row, 7);

  const ScriptResult passed = run_balancer(to_deposits + fifteen + " Insert Insert Enter");
  EXPECT_EQ(passed.last_dump().trimmed_row(21), "");
  EXPECT_EQ(passed.last_dump().trimmed_row(9), "Enter deposit amount: $_______________");
  // The 17 characters run two columns past the 15 of the field and are still accepted; the two
  // blanks stand before the "O".
  EXPECT_EQ(passed.last_dump().trimmed_row(7), "Enter date of deposit: ABCDEFGHIJKLMN  O");

  // The identifier field is one column wider than the date field, so two blanks after 16
  // characters already reach the limit. The message is the same for both fields.
  const ScriptResult check = run_balancer(to_checks + R"("ABCDEFGHIJKLMNOP" Left Insert Insert Enter)");
  EXPECT_EQ(check.last_dump().trimmed_row(21), "Limit check ID to less than");
  EXPECT_EQ(check.last_dump().trimmed_row(7), "Check # or other ID: ________________");
}

// An empty amount is neither taken as zero nor dropped: Enter asks for the amount again and Esc
// goes back to the date.
TEST(EmptyAmount, DepositOffersEnterOrEsc) {
  const std::string keys = to_deposits + entry("3/12") + entry("");
  const ScriptResult choice = run_balancer(keys);
  const Dump& screen = choice.last_dump();
  EXPECT_EQ(screen.row(21).substr(0, 39), "     You did not enter a deposit       ");
  EXPECT_EQ(screen.attribute(21, 39), 0x70);
  EXPECT_EQ(screen.trimmed_row(13), " [ENTER] to enter deposit");
  // The line break in the text passed by enter_deposits puts the second choice on the next row.
  EXPECT_EQ(screen.trimmed_row(14), "[ESC] to cancel");
  EXPECT_EQ(screen.trimmed_row(15), "");
  EXPECT_EQ(screen.cursor_row, 22);
  // The report of the empty amount buzzes once; waiting for the choice adds no tones.
  EXPECT_EQ(tone_count(choice), 18);

  const ScriptResult amount_again = run_balancer(keys + " Enter");
  EXPECT_EQ(amount_again.last_dump().cursor_row, 9);
  EXPECT_EQ(amount_again.last_dump().cursor_col, 24);
  // The date is still on the screen because only rows from 8 downwards are cleared before the
  // amount is asked again.
  EXPECT_EQ(amount_again.last_dump().trimmed_row(7), "Enter date of deposit: 3/12___________");
  EXPECT_EQ(amount_again.last_dump().trimmed_row(13), " Now enter the amount of the deposit made on the date");

  // Esc drops the date as well: its field is empty again and the amount prompt is gone.
  const ScriptResult date_again = run_balancer(keys + " Esc");
  EXPECT_EQ(date_again.last_dump().cursor_row, 7);
  EXPECT_EQ(date_again.last_dump().trimmed_row(7), "Enter date of deposit: _______________");
  EXPECT_EQ(date_again.last_dump().trimmed_row(9), "");

  // Space is not one of the choices, so it buzzes a second time, 36 tones in all, and the question
  // stays. The dump taken before Enter shows this.
  const ScriptResult other = run_balancer(keys + " Space snap Enter" + entry("5"));
  EXPECT_EQ(tone_count(other), 36);
  EXPECT_EQ(other.dumps.front().trimmed_row(13), " [ENTER] to enter deposit");
  EXPECT_EQ(other.dumps.front().cursor_row, 22);
  // Accepted after all: the next deposit is asked.
  EXPECT_EQ(other.last_dump().trimmed_row(7), "Enter date of deposit: _______________");
}

// Works like the deposit choice, but an empty row separates the two lines, so Esc is offered on
// row 15.
TEST(EmptyAmount, CheckOffersEnterOrEsc) {
  const std::string keys = to_checks + entry("101") + entry("");
  const ScriptResult choice = run_balancer(keys);
  const Dump& screen = choice.last_dump();
  EXPECT_EQ(screen.row(21).substr(0, 39), "     You did not enter an amount       ");
  EXPECT_EQ(screen.trimmed_row(13), " [ENTER] to enter amount");
  EXPECT_EQ(screen.trimmed_row(14), "");
  EXPECT_EQ(screen.trimmed_row(15), "[ESC] to cancel");

  EXPECT_EQ(run_balancer(keys + " Enter").last_dump().cursor_row, 9);
  EXPECT_EQ(run_balancer(keys + " Esc").last_dump().trimmed_row(7), "Check # or other ID: ________________");
  // A letter is refused like any other key: one buzz for the empty amount and one for the letter.
  EXPECT_EQ(tone_count(run_balancer(keys + " char:97")), 36);
}

// A refused amount repeats only the amount loop. The date was accepted before it and is not asked
// again.
TEST(DepositEntry, ACommaAsksForTheAmountAgainWhileTheDateStays) {
  const ScriptResult result = run_balancer(to_deposits + entry("3/12") + entry("1,250.00"));
  const Dump& screen = result.last_dump();
  EXPECT_EQ(screen.trimmed_row(21), "No commas.  Re-enter last number.");
  EXPECT_EQ(screen.trimmed_row(7), "Enter date of deposit: 3/12___________");
  EXPECT_EQ(screen.trimmed_row(9), "Enter deposit amount: $_______________");
  EXPECT_EQ(screen.cursor_row, 9);
}

TEST(CheckEntry, ACommaAsksForTheAmountAgainWhileTheIdentifierStays) {
  const ScriptResult result = run_balancer(to_checks + entry("101") + entry("1,000"));
  const Dump& screen = result.last_dump();
  EXPECT_EQ(screen.trimmed_row(21), "No commas.  Re-enter last number.");
  EXPECT_EQ(screen.trimmed_row(7), "Check # or other ID: 101_____________");
  EXPECT_EQ(screen.trimmed_row(9), "Check amount        $________________");
}

// An empty statement balance is shown as ".00", but here the summary shows "0.00".
TEST(CheckbookBalance, ARefusalAsksAgainAndAnEmptyEntryCountsZero) {
  const std::string keys = to_checks + entry("");
  const ScriptResult refused = run_balancer(keys + entry("12x"));
  EXPECT_EQ(refused.last_dump().trimmed_row(21), " Numbers only.  Re-enter last number.");
  EXPECT_EQ(refused.last_dump().trimmed_row(7), "Enter checkbook balance $ ____________");

  // The two Enter keys pass the deposits and the checks, so the last dump is the reckoning, whose
  // lines start at row 8.
  const ScriptResult empty = run_balancer(keys + entry("") + " Enter Enter");
  EXPECT_EQ(empty.last_dump().trimmed_row(12), amount_line("Balance in your checkbook   $", "0.00", 39));
}

}  // namespace
}  // namespace balancer::testing
