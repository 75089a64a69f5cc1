// The final options menu and its actions: moving the highlight, the
// printout (and a printer that fails), adding entries, re-run.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "balancer/tests/script_helpers.h"
#include "tests/support/temp_folder.h"

namespace balancer::testing {
namespace {

// The menu row whose item is highlighted, or 0 when none or several are.
int highlighted_row(const Dump& menu) {
  // Three states are kept here: 0 while nothing is lit, the row once exactly one item is, and -1
  // from the second lit row on, which further hits leave at -1.
  int found = 0;
  // The six items stand on the even rows, so item n is on row 2n + 2. Column 8 is the first letter
  // of an item's name, a cell the highlight covers.
  for (int row = 4; row <= 14; row += 2) {
    if (menu.attribute(row, 8) == 0x70) found = found == 0 ? row : -1;
  }
  // Folding -1 into 0 makes a doubled highlight fail a comparison with a real row just as a
  // missing one does.
  return found < 0 ? 0 : found;
}

// Keys through a summary on the screen, with its list pauses.
std::string summary_keys(std::size_t deposits, std::size_t checks) {
  std::string keys;
  // One Enter per list pause, which comes after each full 14 entries, plus three for the summary's
  // sections. With 30 deposits and 40 checks this gives 2 + 2 + 3 = 7. The integer divisions must
  // stay separate, as each list pauses on its own count.
  const std::size_t count = deposits / 14 + checks / 14 + 3;
  for (std::size_t n = 0; n < count; ++n) keys += " Enter";
  return keys + "\n";
}

// Builds an account whose lists have a chosen length. Labels count from 1 (d1, d2, c1), so a label
// on the screen or on paper tells its place in the list, and every amount is 1, so a total equals
// the number of entries.
Reconciliation with_lists(std::size_t deposits, std::size_t checks) {
  Reconciliation r;
  r.statement_balance = "0";
  r.checkbook_balance = "0";
  for (std::size_t n = 1; n <= deposits; ++n) r.deposits.push_back({"d" + std::to_string(n), "1"});
  for (std::size_t n = 1; n <= checks; ++n) r.checks.push_back({"c" + std::to_string(n), "1"});
  return r;
}

// Several tests append their own keys to this prefix. It leaves the program at the menu with item
// 1 highlighted, which is what the empty first case below confirms.
const std::string menu_keys = keys_to_menu(balanced_example());

// Each case pairs keys with the row expected afterwards. The highlight wraps at both ends: "2" Up
// Up goes from row 6 to 4 and then to 14, and Down from item 6 lands on 4. In the last two cases
// "4" selects row 10 and the keys after it must leave the highlight there.
TEST(FinalMenu, NumbersAndArrowsMoveTheHighlight) {
  const std::vector<std::pair<std::string, int>> cases = {
      {"", 4},
      {"Up", 14},
      {"Left", 14},
      {"Down", 6},
      {"Right", 6},
      {"\"6\" Down", 4},
      {"\"6\" Right", 4},
      {"\"3\"", 8},
      {"\"5\"", 12},
      {"\"2\" Up Up", 14},
      {"\"4\" \"0\" \"7\" \"8\" \"9\" \"a\"", 10},
      {"\"4\" F1 Home End PgDn ext:49 ext:52", 10},
  };
  for (const auto& [keys, row] : cases) {
    const ScriptResult result = run_balancer(menu_keys + keys);
    const Dump& menu = result.last_dump();
    // Stops the whole test when the run is not at the menu, since the highlighted row would mean
    // nothing on another screen.
    ASSERT_EQ(menu.trimmed_row(1), " Ledgerwise:                     Final Options Menu") << keys;
    EXPECT_EQ(highlighted_row(menu), row) << keys;
    EXPECT_FALSE(menu.cursor_on) << keys;
  }
}

TEST(FinalMenu, ShowsItsItemsAndHelpLines) {
  const ScriptResult result = run_balancer(menu_keys);
  const Dump& menu = result.last_dump();
  // The comparison covers the whole screen, so the empty lines inside the raw string count as
  // rows. screen_text drops only the line ends after the last text.
  EXPECT_EQ(screen_text(menu), R"( Ledgerwise:                     Final Options Menu


    1. Printout

    2. Check or change entries

    3. Add more deposits

    4. Add more outstanding checks

    5. Re-run program

    6. Quit




      Type a number or use arrows

           then press [ENTER])");
  // The highlight covers just the name: "Printout" fills columns 8 to 15, so column 16 and the
  // digit in column 5 keep the normal colours.
  EXPECT_EQ(menu.attribute(4, 15), 0x70);
  EXPECT_EQ(menu.attribute(4, 16), 0x07);
  EXPECT_EQ(menu.attribute(4, 5), 0x07);
}

TEST(Printout, PrintsTheWholeSummaryWithoutPauses) {
  // Enter takes the highlighted item 1, the first snap catches the printer prompt, Space starts
  // the job, and the second snap catches the pause after it. The last Enter returns to the menu.
  const ScriptResult result = run_balancer(menu_keys + " Enter snap Space snap Enter");
  ASSERT_GE(result.dumps.size(), 3u);
  const Dump& prompt = result.dumps[0];
  EXPECT_EQ(prompt.trimmed_row(5), std::string(18, ' ') + "Turn on your printer");
  EXPECT_EQ(prompt.trimmed_row(8), std::string(9, ' ') + "Space to continue, [ENTER] to cancel");
  EXPECT_EQ(prompt.trimmed_row(13), " If you have a printer, this will make a paper record of your account.");
  // show_help puts only the first line of a help text in column 2; the text's next line starts in
  // column 1, hence no leading blank here.
  EXPECT_EQ(prompt.trimmed_row(14), "It's superior to the screen summary.");
  EXPECT_EQ(result.dumps[1].trimmed_row(23), "Press [ENTER] to continue");
  // Two empty lines, then the three sections straight through: no prompts,
  // no empty row under the checks heading, the reckoning under its heading.
  EXPECT_EQ(result.printer, "\n\n" + balanced_deposits_section + "\n\n" + checks_heading + "\n" +
                                balanced_checks_list + "\n\n" + reckoning_heading + "\n" + balanced_reckoning +
                                "\n");
  EXPECT_TRUE(result.logged("print_open lpt1:"));
  EXPECT_TRUE(result.logged("print_close lpt1:"));
  EXPECT_EQ(highlighted_row(result.last_dump()), 4);
  EXPECT_EQ(result.stderr_text, "balancer: the printout was appended to lpt1.txt\n");
}

TEST(Printout, LongListsPrintStraightThrough) {
  // These lengths would cause two pauses in each list on the screen, so a pause that slipped into
  // the printed summary would show up here.
  const Reconciliation r = with_lists(30, 40);
  const ScriptResult result = run_balancer(keys_to_summary(r) + summary_keys(30, 40) + " Enter Space Enter");
  EXPECT_EQ(result.last_dump().trimmed_row(1), " Ledgerwise:                     Final Options Menu");
  // The last entry must be followed directly by the rule, which shows that the list was printed to
  // its end with nothing in between.
  EXPECT_NE(result.printer.find("d30               $    1.00\n                   ---------"), std::string::npos);
  EXPECT_NE(result.printer.find("c40               $    1.00\n                  -----------"), std::string::npos);
  EXPECT_EQ(result.printer.find("Press"), std::string::npos);
}

TEST(Printout, EnterCancelsAndOtherKeysBuzz) {
  // start_printout returns to the menu on Enter before it opens file 1, so there is neither output
  // nor an open event in the log.
  const ScriptResult cancelled = run_balancer(menu_keys + " Enter Enter");
  EXPECT_EQ(cancelled.printer, "");
  EXPECT_FALSE(cancelled.logged("print_open lpt1:"));
  EXPECT_EQ(cancelled.last_dump().trimmed_row(1), " Ledgerwise:                     Final Options Menu");

  const ScriptResult letter = run_balancer(menu_keys + " Enter \"x\" snap Space Enter");
  // One buzz is six rounds of three tones, so 18 tones mean exactly one refused key. The prompt is
  // then drawn again, and Space still prints.
  EXPECT_EQ(tone_count(letter), 18);
  EXPECT_EQ(letter.dumps.front().trimmed_row(5), std::string(18, ' ') + "Turn on your printer");
  EXPECT_NE(letter.printer.find("Your account balances!"), std::string::npos);
}

TEST(Printout, AFailingPrinterIsReportedAndTheEntriesAreKept) {
  // The screen tells the failure in the program's words; why it failed is
  // told at the end. A pipe that nobody reads and commands that never end
  // count as failed jobs once the printer's time is up.
  const orrery::testing::TempFolder fifo_folder;
  const std::string fifo = fifo_folder.file("printer");
  // Opening a named pipe for writing normally waits for a reader. None is ever started here, so
  // this case depends on the printer's time limit.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // Each printer setting is paired with the exact text expected on stderr. A leading "|" makes the
  // setting a command that is fed the job; without it the setting is a path to write to.
  const std::vector<std::pair<std::string, std::string>> printers = {
      {"|false", "balancer: printer job not delivered: 'false' exited with status 1\n"},
      {"no-such-folder/lpt1.txt", "balancer: printer not ready: cannot write no-such-folder/lpt1.txt: no such file\n"},
      {"|sleep 100", "balancer: printer job not delivered: 'sleep 100' did not finish within 0.2 s of its job\n"},
      {"|yes", "balancer: printer job not delivered: 'yes' did not finish within 0.2 s of its job\n"},
      {fifo, "balancer: printer not ready: cannot write " + fifo + ": nothing reads it (waited 0.2 s)\n"},
  };
  for (const auto& [printer, reason] : printers) {
    RunOptions options;
    options.env["ORRERY_PRINTER"] = printer;
    // The short limit keeps the cases that never finish quick. It also appears as "0.2 s" in the
    // expected reasons, so the two must change together.
    options.env["ORRERY_PRINTER_TIMEOUT"] = "0.2";
    // The three snaps catch the failure report, the menu after it, and the summary reached by
    // choosing item 3 and leaving the first date empty.
    const ScriptResult result =
        run_balancer(menu_keys + " Enter Space snap Enter snap \"3\" Enter Enter snap", options);
    ASSERT_EQ(result.exit_status, 0) << printer << ": " << result.stderr_text;
    bool noted = false;
    // Only the start of the event is compared, because the rest may differ from one printer
    // setting to the next.
    for (const std::string& event : result.events()) noted = noted || event.starts_with("print_failed printer ");
    EXPECT_TRUE(noted) << printer << ": the failure should be in the log";
    EXPECT_EQ(result.end_reason(), "keys") << printer;
    EXPECT_EQ(result.stderr_text, reason) << printer;
    ASSERT_GE(result.dumps.size(), 3u) << printer;
    const Dump& report = result.dumps[0];
    EXPECT_EQ(report.trimmed_row(21), " The printer did not take the summary.") << printer;
    EXPECT_EQ(report.trimmed_row(22), " Nothing is lost: your entries are kept.") << printer;
    EXPECT_EQ(report.attribute(21, 2), 0x70) << printer;
    EXPECT_EQ(report.trimmed_row(23), "Press [ENTER] to continue") << printer;
    // A single error report sounds 18 tones, so this also shows that the failure was reported once
    // and not again while closing.
    EXPECT_EQ(tone_count(result), 18) << printer;
    EXPECT_EQ(result.dumps[1].trimmed_row(1), " Ledgerwise:                     Final Options Menu") << printer;
    // Adding nothing shows the summary again, with every entry there.
    const Dump& summary = result.dumps[2];
    EXPECT_EQ(summary.trimmed_row(4), "Statement balance            $ 1000.00") << printer;
    EXPECT_EQ(summary.trimmed_row(10), "Subtotal deposits $  350.50") << printer;
  }
}

TEST(AddMore, DepositsUpToTheLimitOf49) {
  // With 48 deposits there is room for two more, and the list can be filled to 50. Starting to add
  // is refused from 49 on, as the second half of the test pins down.
  const Reconciliation r = with_lists(48, 0);
  const std::string at_menu = keys_to_summary(r) + summary_keys(48, 0);
  // No empty entry follows d50, since the full list moves on unasked. An extra Enter would go to
  // the summary and put the later keys out of step.
  const ScriptResult added = run_balancer(at_menu + " \"3\" Enter snap" + entry("d49") + entry("1") + entry("d50") +
                                          entry("1") + " snap" + summary_keys(50, 0) + " \"3\" Enter");
  ASSERT_GE(added.dumps.size(), 2u);
  const Dump& entry_screen = added.dumps[0];
  EXPECT_EQ(entry_screen.trimmed_row(1), " Ledgerwise:                     Add More Deposits");
  EXPECT_EQ(entry_screen.trimmed_row(4), "Enter additional deposits");
  EXPECT_EQ(entry_screen.trimmed_row(7), "Enter date of deposit: _______________");
  // The fiftieth deposit ends the list by itself; the summary follows.
  EXPECT_EQ(added.dumps[1].trimmed_row(1), " Ledgerwise:                     Summary:");
  const Dump& full = added.last_dump();
  EXPECT_EQ(full.trimmed_row(5), "Too many already");
  EXPECT_EQ(full.attribute(5, 1), 0x70);

  // With 49 deposits the notice appears instead of the date field, and one key, here Space, leads
  // back to the menu.
  const ScriptResult refused = run_balancer(keys_to_summary(with_lists(49, 0)) + summary_keys(49, 0) +
                                            " \"3\" Enter snap Space");
  EXPECT_EQ(refused.dumps.front().trimmed_row(5), "Too many already");
  EXPECT_EQ(highlighted_row(refused.last_dump()), 4);
}

TEST(AddMore, ChecksUpToTheLimitOf99) {
  // 98 checks give 98 / 14 = 7 list pauses, so summary_keys presses Enter 7 + 3 = 10 times before
  // the menu.
  const std::string at_menu = keys_to_summary(with_lists(0, 98)) + summary_keys(0, 98);
  const ScriptResult added = run_balancer(at_menu + " \"4\" Enter snap" + entry("c99") + entry("1") + entry("c100") +
                                          entry("1") + " snap" +
                                          // Section 1, then the seven list pauses of the checks.
                                          " Enter Enter Enter Enter Enter Enter Enter Enter");
  ASSERT_GE(added.dumps.size(), 2u);
  const Dump& entry_screen = added.dumps[0];
  EXPECT_EQ(entry_screen.trimmed_row(1), " Ledgerwise:                     Add More Outstanding Checks");
  EXPECT_EQ(entry_screen.trimmed_row(3), "Enter more outstanding checks");
  EXPECT_EQ(entry_screen.trimmed_row(4), "First the check # or or other ID, then the amount.");
  EXPECT_EQ(entry_screen.trimmed_row(7), "Check # or other ID: ________________");
  EXPECT_EQ(added.dumps[1].trimmed_row(1), " Ledgerwise:                     Summary:");
  // All 100 checks are listed: seven pauses, the last one before check 98.
  const Dump& last_checks = added.last_dump();
  // Check 98 opens a fresh page because a pause falls before every fourteenth check: 7 x 14 = 98.
  EXPECT_EQ(last_checks.trimmed_row(3), "c98               $    1.00");
  EXPECT_EQ(last_checks.trimmed_row(5), "c100              $    1.00");
  EXPECT_EQ(last_checks.trimmed_row(8), "Outstanding       $  100.00");

  // Both lengths must be refused: 99, where one slot is still free, and 100, where the list is
  // full. For 100, keys_to_summary leaves out the closing empty entry, as the phase has already
  // ended.
  for (const std::size_t checks : {99u, 100u}) {
    const ScriptResult refused =
        run_balancer(keys_to_summary(with_lists(0, checks)) + summary_keys(0, checks) + " \"4\" Enter");
    EXPECT_EQ(refused.last_dump().trimmed_row(4), "Too many already") << checks;
  }
}

TEST(AddMore, AnEmptyFirstEntryShowsTheSummaryUnchanged) {
  // The Enter after the menu choice leaves the first ID empty. The snaps then catch the deposits
  // section, the reckoning two screens later, and the menu.
  const ScriptResult result = run_balancer(menu_keys + " \"4\" Enter Enter snap Enter Enter snap Enter snap");
  ASSERT_GE(result.dumps.size(), 3u);
  EXPECT_EQ(result.dumps[0].trimmed_row(10), "Subtotal deposits $  350.50");
  EXPECT_EQ(result.dumps[1].trimmed_row(14), "Your account balances!      $     0.00");
  EXPECT_EQ(highlighted_row(result.dumps[2]), 4);
}

TEST(AddMore, NewDepositsAndChecksJoinTheTotals) {
  // An empty entry ends each adding phase and leads to the summary. Three Enters pass its sections
  // to reach the menu again, where item 4 adds the check.
  const ScriptResult result = run_balancer(menu_keys + " \"3\" Enter" + entry("4/2") + entry("10") + entry("") +
                                           " snap Enter Enter Enter \"4\" Enter" + entry("103") + entry("10") + entry("") +
                                           " Enter snap Enter snap");
  ASSERT_GE(result.dumps.size(), 3u);
  EXPECT_EQ(result.dumps[0].trimmed_row(9), "4/2               $   10.00");
  // The old 350.50 plus the new 10.00; a total started afresh would show only the addition.
  EXPECT_EQ(result.dumps[0].trimmed_row(11), "Subtotal deposits $  360.50");
  EXPECT_EQ(result.dumps[1].trimmed_row(6), "103               $   10.00");
  // 75.25 + 24.75 + 10.00 = 110.00.
  EXPECT_EQ(result.dumps[1].trimmed_row(9), "Outstanding       $  110.00");
  // The added deposit and the added check are both 10, so they cancel out and the account still
  // balances.
  EXPECT_EQ(result.dumps[2].trimmed_row(14), "Your account balances!      $     0.00");
}

TEST(Rerun, EscKeepsTheDataEnterStartsAfresh) {
  const ScriptResult warning = run_balancer(menu_keys + " \"5\" Enter");
  const Dump& caution = warning.last_dump();
  EXPECT_EQ(caution.trimmed_row(1), " Ledgerwise:                     Final Options Menu");
  EXPECT_EQ(caution.trimmed_row(5), std::string(25, ' ') + "Caution!");
  EXPECT_EQ(caution.attribute(5, 26), 0x70);
  EXPECT_EQ(caution.trimmed_row(9), std::string(12, ' ') + "All previous data about to be lost");
  EXPECT_EQ(caution.trimmed_row(12), std::string(18, ' ') + "Press [ESC] to go back");
  EXPECT_EQ(caution.trimmed_row(14), std::string(16, ' ') + "Press [ENTER] to continue.");
  EXPECT_EQ(tone_count(warning), 18);

  // Space is neither of the two keys offered, so the warning sounds a second time: 2 x 18 = 36
  // tones.
  EXPECT_EQ(tone_count(run_balancer(menu_keys + " \"5\" Enter Space")), 36);

  // After Esc, adding nothing through item 3 is a quick way to bring up the summary and see that
  // the deposits are still there.
  const ScriptResult back = run_balancer(menu_keys + " \"5\" Enter Esc snap \"3\" Enter Enter");
  EXPECT_EQ(highlighted_row(back.dumps.front()), 4);
  EXPECT_EQ(back.last_dump().trimmed_row(10), "Subtotal deposits $  350.50");

  // The second account differs from the first in its date, amounts and list lengths, so anything
  // left over would show. It balances as well: 20 + 5 = 25.
  Reconciliation second;
  second.statement_date = "4/30";
  second.statement_balance = "20";
  second.deposits = {{"4/2", "5"}};
  second.checkbook_balance = "25";
  // substr(5) cuts the five letters of the opening Enter from keys_to_summary, so this line relies
  // on that text beginning with exactly that word.
  const ScriptResult fresh = run_balancer(menu_keys + " \"5\" Enter Enter snap" + keys_to_summary(second).substr(5) +
                                          " snap Enter snap");
  ASSERT_GE(fresh.dumps.size(), 3u);
  // substr counts from 0, so this reads columns 32 to 48, where a centred text of 17 characters
  // stands.
  EXPECT_EQ(fresh.dumps[0].trimmed_row(5).substr(31, 17), " Orrery Presents ");
  EXPECT_EQ(fresh.dumps[1].trimmed_row(7), "4/2               $    5.00");
  // The rule directly below the single deposit shows that the first account's second deposit is
  // gone from the list.
  EXPECT_EQ(fresh.dumps[1].trimmed_row(8), "                   ---------");
  EXPECT_EQ(fresh.dumps[1].trimmed_row(9), "Subtotal deposits $    5.00");
  // With no checks the rule moves up to row 4 and the total is 0.00, so the earlier checks are
  // gone too.
  EXPECT_EQ(fresh.dumps[2].trimmed_row(4), "                  -----------");
  EXPECT_EQ(fresh.dumps[2].trimmed_row(6), "Outstanding       $    0.00");
}

}  // namespace
}  // namespace balancer::testing
