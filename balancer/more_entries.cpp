// Items 3 to 5 of the final menu: adding deposits or checks behind the ones
// entered, and the warning before everything is thrown away.
#include "balancer/balancer.h"
#include "balancer/texts.h"

namespace balancer {

// Opens the screens for adding deposits or checks and asks for confirmation before a re-run. Both
// add routines pass their wording and limit to add_more, which hands over to the entry phase or,
// with a full list, back to the menu. The warning either leaves the Ledger untouched or replaces
// it whole and starts again.
Step Balancer::add_more_deposits() {
  return add_more("Add More Deposits", 4, "Enter additional deposits", state.deposit_index > 49,
                  Step::add_deposits_entry);
}

Step Balancer::add_more_checks() {
  return add_more("Add More Outstanding Checks", 3, "Enter more outstanding checks", state.check_index > 99,
                  Step::add_checks_entry);
}

Step Balancer::add_more(std::string_view title, int notice_row, std::string_view notice, bool list_full,
                        Step entry_step) {
  title_bar();
  rt_.print_line(Text(title));
  rt_.set_color(7, 0);
  for (int row = 2; row < notice_row; ++row) rt_.print_line();
  rt_.locate(notice_row, 1);
  rt_.print_line(Text(notice));
  if (list_full) {
    rt_.set_color(0, 7);
    rt_.locate(notice_row + 1, 1);
    rt_.print_line("Too many already");
    // Without this wait the menu would clear the message at once.
    state.key_pressed = rt_.wait_key();
    rt_.set_color(7, 0);
    return Step::final_menu;
  }
  // The entry phase prints on from the cursor without clearing the screen. For checks the notice
  // is on row 3, so the instruction lands on row 4, above the rows from 6 down that enter_checks
  // clears.
  return entry_step;
}

Step Balancer::rerun_warning() {
  for (;;) {
    // Called for its tone: the row it blanks lies inside the window cleared next. A key other than
    // Esc or Enter brings the loop, and the tone, round again.
    error_line();
    rt_.set_text_window(2, 23);
    rt_.clear_screen();
    rt_.set_color(0, 7);
    rt_.locate(5, 26);
    rt_.print_line("Caution!");
    rt_.set_color(7, 0);
    rt_.locate(9, 13);
    rt_.print_line("All previous data about to be lost");
    rt_.locate(12, 19);
    rt_.print_line("Press [ESC] to go back");
    rt_.locate(14, 17);
    rt_.print_line("Press [ENTER] to continue.");
    // Lifted before leaving, since final_menu clears the screen first and would otherwise clear
    // rows 2 to 23 alone.
    rt_.reset_text_window();
    state.key_pressed = rt_.wait_key();
    rt_.print_line();
    if (state.key_pressed == esc_key) return Step::final_menu;
    if (state.key_pressed == enter_key) {
      // Nothing of the earlier run survives: every value starts afresh.
      state = Ledger{};
      return Step::start_up;
    }
  }
}

}  // namespace balancer
