// The three-section reconciliation summary, written through file 1 to the
// screen device or the printer, and the hand-over to the final menu.
#include <algorithm>
#include <cmath>
#include <string>

#include "balancer/amounts.h"
#include "balancer/balancer.h"
#include "balancer/texts.h"

namespace balancer {

// Opens the report on the screen and lets write_summary fill and close it, so no close follows
// here. The pause keeps the last section in view until the menu replaces it.
Step Balancer::show_summary() {
  rt_.open_file("scrn:", orrery::FileMode::output, report);
  write_summary();
  press_enter_pause();
  return Step::final_menu;
}

// With end_column 28, " 350.50" has 7 characters, starts in column 21 and ends in column 27.
void Balancer::write_amount(const Text& amount, int end_column) {
  // The amount's last character stands just before end_column; an amount
  // wider than the whole line starts in column 1.
  const int length = static_cast<int>(amount.size());
  rt_.tab_to(report, std::max(1, end_column - length));
  rt_.write_text(report, amount);
}

// The label has columns 1 to 18. length_test refuses labels of 18 characters, so even the longest
// one leaves a blank before the dollar sign in column 19.
void Balancer::write_list_entry(const Text& label, const Text& amount) {
  rt_.write_text(report, label);
  rt_.tab_to(report, 19);
  rt_.write_text(report, "$");
  write_amount(amount, 28);
  rt_.write_line(report);
}

void Balancer::write_heading(std::string_view title) {
  rt_.write_text(report, Text(bar_start));
  rt_.skip(report, 20);
  rt_.write_text(report, Text(title));
  rt_.write_line(report);
}

// Row 3 is where the list goes on, so the heading above it stays on the screen.
void Balancer::list_pause() {
  press_enter_pause();
  clear_rows(3, 22);
  rt_.locate(3, 1);
}

// Needs report to be open already, on the screen or the printer, and closes it at the end. The
// sections depend on their order: the last one subtracts from the total_balance that the first one
// stores and shows the check text chosen in the second.
void Balancer::write_summary() {
  const bool on_paper = state.menu_row == 4;

  // Section 1: the deposits.
  rt_.clear_screen();
  rt_.set_color(0, 7);
  pause_rounds(250);
  write_heading("Summary:");
  rt_.set_color(7, 0);
  const float date_length = static_cast<float>(state.statement_date.size());
  // Centres the date in 40 columns: "3/31" has 4 characters and starts in column 18. The lower
  // bound of 1 keeps a very long date from giving a column of zero or less.
  rt_.tab_to(report, std::max(1, orrery::round_int((40.0f - date_length) * 0.5f)));
  rt_.write_text(report, state.statement_date);
  rt_.write_line(report);
  rt_.write_line(report);
  rt_.write_text(report, "Statement balance            $");
  write_amount(state.statement_balance, 39);
  rt_.write_line(report);
  rt_.write_line(report);
  rt_.write_text(report, "Deposits not shown on statement");
  rt_.write_line(report);
  // Deposits end at the first empty amount, not the first empty date. The limit is tested first,
  // so a full list never reads past its last slot.
  for (std::size_t k = 1; k <= deposit_limit && !state.deposit_amounts[k].empty(); ++k) {
    // Pauses before entries 14, 28 and 42. The first screenful holds 13 entries because the
    // opening lines of the section take up rows too.
    if (!on_paper && k % 14 == 0) list_pause();
    write_list_entry(state.deposit_dates[k], state.deposit_amounts[k]);
  }
  rt_.tab_to(report, 20);
  rt_.write_text(report, "---------");
  rt_.write_line(report);
  // Made from the number, so a total that is not negative starts with a blank where the minus sign
  // would stand.
  state.deposit_total_text = amount_text_of(state.deposit_total);
  rt_.write_text(report, "Subtotal deposits $");
  write_amount(state.deposit_total_text, 28);
  rt_.write_line(report);
  rt_.write_line(report);
  const float total = orrery::text_number(state.statement_balance) + state.deposit_total;
  // Kept in state as a rounded number, because the last section subtracts the checks from it.
  state.total_balance = round_cents(total);
  state.total_balance_text = amount_text_of(state.total_balance);
  rt_.write_text(report, "Total balance                $");
  write_amount(state.total_balance_text, 39);
  rt_.write_line(report);
  rt_.write_line(report);
  if (!on_paper) {
    press_enter_pause();
  }

  // Section 2: the outstanding checks, shown again until Enter.
  Text check_text;
  do {
    rt_.clear_screen();
    rt_.set_color(0, 7);
    write_heading("Outstanding Checks");
    rt_.set_color(7, 0);
    // Goes to the screen and not to report, so the printout has no empty row under this heading.
    rt_.print_line();
    rt_.write_text(report, "Checks not shown on statement");
    rt_.write_line(report);
    // Checks end at the first empty identifier, while deposits end at the first empty amount.
    for (std::size_t k = 1; k <= check_limit && !state.check_ids[k].empty(); ++k) {
      if (!on_paper && k % 14 == 0) list_pause();
      write_list_entry(state.check_ids[k], state.check_amounts[k]);
    }
    rt_.tab_to(report, 17);
    rt_.write_text(report, "  -----------");
    rt_.write_line(report);
    check_text = state.check_total_text;
    // Without a first check there may be no usable total text, so both copies are set to "0.00".
    if (state.check_ids[1].empty()) {
      check_text = "0.00";
      state.check_total_text = "0.00";
    }
    rt_.write_text(report, "Total checks");
    rt_.write_line(report);
    rt_.write_text(report, "Outstanding       $");
    write_amount(check_text, 28);
    rt_.write_line(report);
    rt_.write_line(report);
    // Leaves before the pause and before the loop condition, so the key last pressed cannot make
    // the printout repeat this section.
    if (on_paper) break;
    press_enter_pause();
  } while (state.key_pressed != enter_key);

  // Section 3: the reckoning.
  rt_.clear_screen();
  rt_.set_color(0, 7);
  write_heading("Summary:");
  rt_.set_color(7, 0);
  rt_.locate(8);
  rt_.write_text(report, "Total balance               $");
  write_amount(state.total_balance_text, 39);
  rt_.write_line(report);
  rt_.write_text(report, "Total checks outstanding   -$");
  write_amount(check_text, 39);
  rt_.write_line(report);
  rt_.tab_to(report, 30);
  rt_.write_text(report, "----------");
  rt_.write_line(report);
  // With a total balance of 1350.50 and checks of 100.00 the calculated balance is 1250.50.
  const float calculated = state.total_balance - state.check_total;
  state.calculated_balance = round_cents(calculated);
  state.calculated_text = amount_text_of(state.calculated_balance);
  rt_.write_text(report, "Calculated balance          $");
  write_amount(state.calculated_text, 39);
  rt_.write_line(report);
  rt_.write_text(report, "Balance in your checkbook   $");
  write_amount(state.checkbook_balance, 39);
  rt_.write_line(report);
  state.checkbook_value = round_cents(orrery::text_number(state.checkbook_balance));
  const float disagreement = state.checkbook_value - state.calculated_balance;
  // The sign is dropped after rounding because round_cents treats halves differently on the two
  // sides of zero. Whether the checkbook is above or below the calculated balance is not shown.
  state.difference = std::fabs(round_cents(disagreement));
  state.difference_text = amount_text_of(state.difference);
  rt_.tab_to(report, 30);
  rt_.write_text(report, "==========");
  rt_.write_line(report);
  // The exact comparison works because the difference is already rounded: a remainder of 0.004 has
  // become 0.
  if (state.difference != 0) {
    rt_.tab_to(report, 16);
    rt_.write_text(report, "Difference   $");
    write_amount(state.difference_text, 39);
    rt_.write_line(report);
  } else {
    // The spacing is fixed by hand so that the dollar sign falls in column 29 and the last zero in
    // column 38, as in the lines above.
    rt_.write_text(report, "Your account balances!      $     0.00");
    rt_.write_line(report);
  }
  state.printer_open = false;
  // Ends the report for both callers, so it must stay behind the last write.
  rt_.close_file(report);
}

}  // namespace balancer
