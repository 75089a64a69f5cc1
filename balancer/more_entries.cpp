// Items 3 to 5 of the final menu: adding deposits or checks behind the ones
// entered, and the warning before everything is thrown away.
#include "balancer/balancer.h"
#include "balancer/texts.h"

namespace balancer {

Step Balancer::add_more_deposits() {
  title_bar();
  rt_.print_line("Add More Deposits");
  rt_.set_color(7, 0);
  rt_.print_line();
  rt_.print_line();
  rt_.locate(4, 1);
  rt_.print_line("Enter additional deposits");
  if (state.deposit_index > 49) {
    rt_.set_color(0, 7);
    rt_.locate(5, 1);
    rt_.print_line("Too many already");
    state.key_pressed = rt_.wait_key();
    rt_.set_color(7, 0);
    return Step::final_menu;
  }
  return Step::add_deposits_entry;
}

Step Balancer::add_more_checks() {
  title_bar();
  rt_.print_line("Add More Outstanding Checks");
  rt_.set_color(7, 0);
  rt_.print_line();
  rt_.locate(3, 1);
  rt_.print_line("Enter more outstanding checks");
  if (state.check_index > 99) {
    rt_.set_color(0, 7);
    rt_.locate(4, 1);
    rt_.print_line("Too many already");
    state.key_pressed = rt_.wait_key();
    rt_.set_color(7, 0);
    return Step::final_menu;
  }
  return Step::add_checks_entry;
}

Step Balancer::rerun_warning() {
  for (;;) {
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
