// The first two entry phases: the statement's date and ending balance, and
// the deposits the statement does not show yet, with their running total.
#include "balancer/amounts.h"
#include "balancer/balancer.h"
#include "balancer/texts.h"

namespace balancer {
// Both phases follow one pattern: ask leaves the typed text in state.field_result, it is copied to
// its own place before the next ask replaces it, and an amount is completed and then tested before
// it counts. The date is taken as typed, even when empty. The balance is asked again until
// amount_test accepts it.
Step Balancer::enter_statement() {
  title_bar();
  rt_.print_line("First Things First");
  rt_.set_color(7, 0);
  rt_.locate(4);
  rt_.print_text("Enter statement date: ");
  ask(1, 4, static_cast<float>(rt_.cursor_col()), 39, "");
  state.statement_date = state.field_result;
  for (;;) {
    rt_.locate(7);
    rt_.print_line("Enter balance from");
    rt_.print_text("bank statement:   $");
    ask(2, 8, 20, 35, "");
    state.statement_balance = state.field_result;
    state.amount_text = state.statement_balance;
    // Works in place on state.amount_text, hence the copy in and the copy back. An empty balance
    // becomes ".00" here and so passes as zero.
    normalise_amount();
    state.statement_balance = state.amount_text;
    if (amount_test(state.statement_balance)) break;
  }
  pause_rounds(250);
  return Step::enter_deposits;
}

Step Balancer::enter_deposits(bool second_entry) {
  if (!second_entry) {
    title_bar();
    rt_.print_line("Deposits Not Credited");
    rt_.set_color(7, 0);
    rt_.print_line();
    rt_.print_line("Enter dates & deposits not credited on bank statement.");
  }
  // When menu_row is 8, the list goes on behind the deposits already entered; otherwise it starts
  // at slot 1.
  if (state.menu_row != 8) state.deposit_index = 1;

  // The list ends at an empty date, or by itself once the last slot is filled. The index moves on
  // only after an accepted amount, so each continue below asks for the same slot again.
  while (state.deposit_index <= state.max_deposits) {
    const std::size_t k = slot(state.deposit_index);
    clear_rows(6, 12);
    rt_.locate(7);
    rt_.print_text("Enter date of deposit: ");
    ask(3, 7, static_cast<float>(rt_.cursor_col()), 39, "");
    state.deposit_dates[k] = state.field_result;
    if (!length_test()) continue;
    if (state.deposit_dates[k].empty()) break;

    bool start_again = false;
    for (;;) {
      clear_rows(8, 12);
      rt_.locate(9);
      rt_.print_text("Enter deposit amount: $");
      ask(4, 9, 24, 39, "");
      state.deposit_amounts[k] = state.field_result;
      // This must come before normalise_amount, which would turn the empty text into ".00" and let
      // it pass as a deposit of zero.
      if (state.deposit_amounts[k].empty()) {
        error_report(no_deposit_message);
        // True means cancel and goes back to the date; false asks for the amount again. A
        // cancelled slot keeps its empty amount, which is where the summary stops its list.
        if (empty_amount_choice("[ENTER] to enter deposit" + state.line_break + "[ESC] to cancel")) {
          start_again = true;
          break;
        }
        continue;
      }
      state.amount_text = state.deposit_amounts[k];
      normalise_amount();
      state.deposit_amounts[k] = state.amount_text;
      if (amount_test(state.deposit_amounts[k])) break;
    }
    if (start_again) continue;

    state.deposit_values[k] = orrery::text_number(state.deposit_amounts[k]);
    const float sum = state.deposit_total + state.deposit_values[k];
    // Rounded at each addition, so the total stays in whole cents however many deposits follow.
    state.deposit_total = round_cents(sum);
    state.deposit_index += 1;
  }
  pause_rounds(250);
  return state.menu_row == 8 ? Step::show_summary : Step::enter_checks;
}

}  // namespace balancer
