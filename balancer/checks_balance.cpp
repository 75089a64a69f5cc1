// The last two entry phases: the outstanding checks with their running total
// as number and text, and the balance shown in the checkbook.
#include "balancer/amounts.h"
#include "balancer/balancer.h"
#include "balancer/texts.h"

namespace balancer {
// Fills the check list one slot at a time, an identifier and then an amount, until an empty
// identifier or a full list ends it, and adds the accepted amounts to a running total. The
// checkbook balance is asked next and kept as text. Both phases type through ask, which leaves the
// entry in field_result, and complete the amount before amount_test judges it.
Step Balancer::enter_checks(bool second_entry) {
  if (!second_entry) {
    title_bar();
    rt_.print_line("Outstanding Checks");
    rt_.set_color(7, 0);
    rt_.print_line();
    rt_.print_line("Enter outstanding checks.");
  }
  rt_.print_line("First the check # or or other ID, then the amount.");
  // Row 10 of the final menu means checks are being added, so the index is kept and the earlier
  // checks are not overwritten.
  if (state.menu_row != 10) state.check_index = 1;

  while (state.check_index <= state.max_checks) {
    const std::size_t k = slot(state.check_index);
    clear_rows(6, 12);
    rt_.locate(7);
    rt_.print_text("Check # or other ID: ");
    ask(5, 7, static_cast<float>(rt_.cursor_col()), 38, "");
    state.check_ids[k] = state.field_result;
    // A refused identifier leaves check_index alone, so the same slot is asked again.
    if (!length_test()) continue;
    // The empty identifier stays in its slot as the end mark where review_entries stops.
    // check_index still points here, so checks added later begin in this slot.
    if (state.check_ids[k].empty()) {
      state.check_amounts[k] = "0.00";
      break;
    }

    bool start_again = false;
    for (;;) {
      clear_rows(8, 12);
      rt_.locate(9);
      rt_.print_text("Check amount        $");
      ask(6, 9, 22, 38, "");
      state.check_amounts[k] = state.field_result;
      if (state.check_amounts[k].empty()) {
        error_report(no_amount_message);
        if (empty_amount_choice("[ENTER] to enter amount" + state.line_break + state.line_break +
                                "[ESC] to cancel")) {
          start_again = true;
          break;
        }
        continue;
      }
      state.amount_text = state.check_amounts[k];
      normalise_amount();
      state.check_amounts[k] = state.amount_text;
      if (amount_test(state.check_amounts[k])) break;
    }
    // Nothing has reached the total yet, so after Esc the slot simply starts over with its
    // identifier.
    if (start_again) continue;

    state.check_values[k] = round_cents(orrery::text_number(state.check_amounts[k]));
    const float sum = state.check_total + state.check_values[k];
    // Rounding after each addition keeps single-precision errors from piling up: 20.25 + 12.50
    // becomes 3275.5, floor 3275, then 32.75.
    state.check_total = round_cents(sum);
    state.amount_text = orrery::number_text(state.check_total);
    normalise_amount();
    state.check_total_text = state.amount_text;
    state.check_index += 1;
  }
  pause_rounds(250);
  return state.menu_row == 10 ? Step::show_summary : Step::enter_checkbook_balance;
}

Step Balancer::enter_checkbook_balance() {
  title_bar();
  rt_.print_line("Checkbook Balance");
  rt_.set_color(7, 0);
  rt_.print_line();
  rt_.print_line("Your checkbook balance should reflect any service charges");
  rt_.print_line("deducted by the bank and any interest paid you by the bank.");
  for (;;) {
    clear_rows(8, 12);
    rt_.locate(7);
    rt_.print_text("Enter checkbook balance $");
    ask(7, 7, 27, 39, "");
    state.checkbook_balance = state.field_result;
    // Nothing typed counts as zero; "0" is then completed to "0.00".
    if (state.checkbook_balance.empty()) state.checkbook_balance = "0";
    state.amount_text = state.checkbook_balance;
    normalise_amount();
    state.checkbook_balance = state.amount_text;
    if (amount_test(state.checkbook_balance)) break;
  }
  return Step::show_summary;
}

}  // namespace balancer
