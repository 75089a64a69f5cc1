// Building key scripts for balancer's end-to-end tests and running them.
#pragma once

#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace balancer::testing {

using orrery::testing::Dump;
using orrery::testing::RunOptions;
using orrery::testing::ScriptResult;

// Runs balancer in script mode with the given key script.
ScriptResult run_balancer(const std::string& keys, const RunOptions& options = {});

// A text typed key by key, quoted for the key script.
std::string typed(const std::string& text);

// Typed text followed by Enter, half a second after the keys before it; an
// empty text is Enter alone.
std::string entry(const std::string& text);

struct Reconciliation {
  std::string statement_date = "3/31/88";
  std::string statement_balance = "1000.00";
  std::vector<std::pair<std::string, std::string>> deposits;  // date, amount
  std::vector<std::pair<std::string, std::string>> checks;    // identifier, amount
  std::string checkbook_balance = "1250.50";
};

// The example of a balanced account: 1000.00, deposits 250.00 and 100.5,
// checks 75.25 and 24.75, checkbook 1250.50.
Reconciliation balanced_example();

// The keys from the title screen up to the first summary screen.
std::string keys_to_summary(const Reconciliation& r);

// The keys that go through a summary on the screen to the final menu, for
// lists too short to pause.
inline const std::string through_summary = " Enter Enter Enter ";

// The keys from the start up to the final options menu.
std::string keys_to_menu(const Reconciliation& r);

// Number of tones sounded; an error buzz is 18 of them.
int tone_count(const ScriptResult& result);

// Row r of a dump, from column `from` (1-based), trailing blanks removed.
std::string row_from(const Dump& dump, int r, int from);

// Every dump whose screen has `needle` somewhere.
std::vector<const Dump*> dumps_showing(const ScriptResult& result, const std::string& needle);

// A label followed by an amount whose last character stands in column
// end_col - 1, as the summary lays it out.
std::string amount_line(const std::string& label, const std::string& amount, int end_col);

// The dump's screen as text, without the empty rows at its bottom.
std::string screen_text(const Dump& dump);

// The balanced example's report, section by section, as the screen and the
// paper both show it; the screen adds its prompts and empty rows around them.
inline const std::string balanced_deposits_section = R"( Ledgerwise:                     Summary:
               3/31/88

Statement balance            $ 1000.00

Deposits not shown on statement
3/12              $  250.00
3/30              $  100.50
                   ---------
Subtotal deposits $  350.50

Total balance                $ 1350.50)";
inline const std::string checks_heading = " Ledgerwise:                     Outstanding Checks";
inline const std::string balanced_checks_list = R"(Checks not shown on statement
101               $   75.25
102               $   24.75
                  -----------
Total checks
Outstanding       $  100.00)";
inline const std::string reckoning_heading = " Ledgerwise:                     Summary:";
inline const std::string balanced_reckoning = R"(Total balance               $  1350.50
Total checks outstanding   -$   100.00
                             ----------
Calculated balance          $  1250.50
Balance in your checkbook   $  1250.50
                             ==========
Your account balances!      $     0.00)";

}  // namespace balancer::testing
