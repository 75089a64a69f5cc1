// Item 2 of the final menu: one pass over every entry, each offered filled
// in; Enter keeps it, retyping changes it, an amount of 0 cancels it. The
// totals are then worked out again from the reviewed amounts.
#include "balancer/amounts.h"
#include "balancer/balancer.h"

namespace balancer {
namespace {

// Takes the user through the statement balance, the deposits, the checks and the checkbook
// balance, offering each stored text for editing. Answers go into the new_ copies first and are
// copied back once a balance or a whole list has passed its tests. The sums gathered on the way
// then replace the deposit and check totals before the summary is shown. Help text 0 must be set
// first, because the fields here show it.
constexpr std::string_view deposit_cancel_hint = "To cancel this entry enter 0.";
constexpr std::string_view check_cancel_hint = "To cancel this entry, enter 0.";

}  // namespace

// The cursor stands one row below the field after Enter, hence the step back. print_line moves it
// down again, so a second call writes on the same row.
void Balancer::echo_on_field_row(const Text& text) {
  rt_.locate(rt_.cursor_row() - 1);
  rt_.print_line(text);
  pause_rounds(100);
}

void Balancer::review_balance(int prompt_row, std::string_view prompt, float end_col, const Text& balance,
                              Text& reviewed) {
  for (;;) {
    rt_.locate(prompt_row, 1);
    rt_.print_line(Text(prompt));
    ask(0, static_cast<float>(prompt_row + 2), 1, end_col, balance);
    state.field_initial.clear();
    reviewed = state.field_result;
    echo_on_field_row(reviewed);
    // Deleting the whole text keeps the old balance, just as plain Enter does.
    if (reviewed.empty()) reviewed = balance;
    // The qualifier is needed: inside the class the plain name finds the member without
    // parameters. "125.5" becomes "125.50" here.
    reviewed = balancer::normalise_amount(reviewed);
    echo_on_field_row(reviewed);
    // After a refusal the stored balance is offered again, not the refused text, since the caller
    // copies reviewed back after the return.
    if (amount_test(reviewed)) return;
  }
}

Step Balancer::review_entries() {
  state.help_texts[0] = "Press [ENTER] if entry is correct." + state.line_break + "To change entry, retype it.";
  title_bar();
  rt_.print_line("Check Or Change Statement Balance");
  rt_.set_color(7, 0);

  review_balance(5, "Enter balance from bank statement  ", 17, state.statement_balance, state.new_statement_balance);
  state.statement_balance = state.new_statement_balance;

  title_bar();
  rt_.print_line("Deposits");
  rt_.set_color(7, 0);
  rt_.print_line();
  rt_.print_line();
  state.review_deposit_total = 0;
  // The list ends at the first empty date or after the last slot; entries are counted from 1.
  for (std::size_t k = 1; k <= deposit_limit && !state.deposit_dates[k].empty(); ++k) {
    for (;;) {
      rt_.locate(3, 1);
      // 320 blanks cover four rows of 80, rows 3 to 6, and so wipe the previous entry's date and
      // amount prompt.
      rt_.print_text(Text(320, ' '));
      rt_.locate(3, 1);
      rt_.print_line("Date: ");
      ask(0, 5, static_cast<float>(rt_.cursor_col()), 39, state.deposit_dates[k]);
      state.field_initial.clear();
      if (length_test()) break;
    }
    // A date deleted completely falls back to the old one. An empty date would mark the end of the
    // list and cut off the deposits behind it.
    state.new_dates[k] = state.field_result.empty() ? state.deposit_dates[k] : state.field_result;
    rt_.print_line(state.new_dates[k]);
    pause_rounds(100);
    rt_.locate(6, 1);
    rt_.print_line("Deposit amount: ");
    for (;;) {
      ask(0, 7, 1, 39, state.deposit_amounts[k]);
      state.field_initial.clear();
      state.new_deposit_amounts[k] = state.field_result.empty() ? state.deposit_amounts[k] : state.field_result;
      echo_on_field_row(state.new_deposit_amounts[k]);
      state.new_deposit_amounts[k] = balancer::normalise_amount(state.new_deposit_amounts[k]);
      // An entry cancelled with 0 passes as "0.00": it keeps its slot and adds nothing to the
      // total.
      if (amount_test(state.new_deposit_amounts[k], deposit_cancel_hint)) break;
    }
    state.review_deposit_total += orrery::text_number(state.new_deposit_amounts[k]);
  }
  // The copy includes the empty slot that ends the list: after three deposits, slots 1 to 4 are
  // copied and the empty date in 4 stops the loop. A full list stops at the limit instead.
  for (std::size_t k = 1; k <= deposit_limit; ++k) {
    state.deposit_dates[k] = state.new_dates[k];
    state.deposit_amounts[k] = state.new_deposit_amounts[k];
    if (state.new_dates[k].empty()) break;
  }

  title_bar();
  rt_.print_line("Outstanding Checks");
  rt_.set_color(7, 0);
  state.review_check_total = 0;
  for (std::size_t k = 1; k <= check_limit && !state.check_ids[k].empty(); ++k) {
    for (;;) {
      rt_.locate(3, 1);
      rt_.print_text(Text(320, ' '));
      rt_.locate(3, 1);
      rt_.print_line("Check # or other ID: ");
      ask(0, 5, static_cast<float>(rt_.cursor_col()), 39, state.check_ids[k]);
      state.field_initial.clear();
      if (length_test()) break;
    }
    // As with the dates, an emptied identifier keeps the old one, so the list cannot be cut short
    // here.
    state.new_check_ids[k] = state.field_result.empty() ? state.check_ids[k] : state.field_result;
    rt_.print_line(state.new_check_ids[k]);
    pause_rounds(100);
    for (;;) {
      rt_.locate(6, 1);
      rt_.print_line("Check amount: ");
      ask(0, 7, 1, 39, state.check_amounts[k]);
      state.field_initial.clear();
      state.new_check_amounts[k] = state.field_result.empty() ? state.check_amounts[k] : state.field_result;
      echo_on_field_row(state.new_check_amounts[k]);
      state.new_check_amounts[k] = balancer::normalise_amount(state.new_check_amounts[k]);
      if (amount_test(state.new_check_amounts[k], check_cancel_hint)) break;
    }
    state.review_check_total += orrery::text_number(state.new_check_amounts[k]);
  }
  for (std::size_t k = 1; k <= check_limit; ++k) {
    state.check_ids[k] = state.new_check_ids[k];
    // Leaves before the amount is copied, so the end slot keeps the amount it had.
    if (state.check_ids[k].empty()) break;
    state.check_amounts[k] = state.new_check_amounts[k];
    if (state.check_amounts[k].empty()) break;
  }

  // The reviewed sums replace the old totals instead of being added to them, so a changed or
  // cancelled amount is not counted twice. Rounding happens once, on the finished sum.
  state.deposit_total = round_cents(state.review_deposit_total);
  state.check_total = round_cents(state.review_check_total);
  // The text must follow the number, because enter_checks also keeps the two in step.
  state.check_total_text = amount_text_of(state.check_total);

  // A refused balance is asked again below the heading, so that its message
  // on rows 21 and 22 stays in view; redrawing the heading would wipe it.
  title_bar();
  rt_.print_line("Checkbook Balance");
  rt_.set_color(7, 0);
  review_balance(4, "Checkbook balance: ", 39, state.checkbook_balance, state.new_checkbook_balance);
  state.checkbook_balance = state.new_checkbook_balance;
  return Step::show_summary;
}

}  // namespace balancer
