// The program's spine: start-up and title screen, the loop that carries out
// one step after another, and the way out to the menu program.
#include <string>

#include "balancer/balancer.h"
#include "balancer/texts.h"

namespace balancer {

// Drives the program as a chain of steps: run hands the current Step to perform, which calls the
// matching routine and gets the next Step back. The loop has no exit of its own; the way out is a
// call that does not return, such as the one in leave_program. What the steps share lives in the
// Ledger, so start_up has to fill its constants and limits before an entry phase runs.
void Balancer::run() {
  Step step = Step::start_up;
  for (;;) step = perform(step);
}

Step Balancer::perform(Step step) {
  switch (step) {
    case Step::start_up: return start_up();
    case Step::enter_statement: return enter_statement();
    case Step::enter_deposits: return enter_deposits(false);
    // The same routine serves a first entry and added deposits; true means the heading is already
    // on the screen.
    case Step::add_deposits_entry: return enter_deposits(true);
    case Step::enter_checks: return enter_checks(false);
    case Step::add_checks_entry: return enter_checks(true);
    case Step::enter_checkbook_balance: return enter_checkbook_balance();
    case Step::show_summary: return show_summary();
    case Step::final_menu: return final_menu();
    case Step::start_printout: return start_printout();
    case Step::review_entries: return review_entries();
    case Step::add_more_deposits: return add_more_deposits();
    case Step::add_more_checks: return add_more_checks();
    case Step::rerun_warning: return rerun_warning();
    case Step::leave_program: leave_program();
  }
  // Reached just for a value that is no named Step; the menu is then the fallback.
  return Step::final_menu;
}

// Runs at each start_up, because a re-run replaces the whole Ledger and empties these texts too.
void Balancer::set_constants() {
  state.line_break = Text(1, '\r');
  state.amount_chars = Text(amount_chars_text);
  state.numbers_only_message = Text(numbers_only_text);
  state.no_commas_message = Text(no_commas_text);
  state.id_limit_lines = {Text(id_limit_first), Text(id_limit_second)};
  // Number 0 is left out: empty_amount_choice and review_entries write their own text there while
  // the program runs.
  for (std::size_t number = 1; number < help_text_lines.size(); ++number) {
    Text joined;
    for (const std::string_view line : help_text_lines[number]) {
      if (line.empty()) break;
      // The break goes between lines, not after the last: lines A and B become A, break, B. An
      // empty line ends the text early.
      if (!joined.empty()) joined += state.line_break;
      joined += line;
    }
    state.help_texts[number] = joined;
  }
}

void Balancer::title_screen() {
  rt_.clear_screen();
  rt_.locate(2);
  // Fills 22 rows of 80 characters as a backdrop; the texts below are then printed over it.
  for (state.loop_count = 1; state.loop_count <= 22; state.loop_count += 1) {
    rt_.set_color(2, 7, 0);
    rt_.print_text(Text(80, '$'));
  }
  rt_.set_color(7, 0);
  rt_.locate(4);
  rt_.print_line();
  state.centre_text = " Orrery Presents ";
  print_centred();
  rt_.print_line();
  rt_.set_color(0, 7);
  // print_centred takes its text from centre_text, so that is set before each call. These 12
  // characters give (80 - 12) / 2, column 34.
  state.centre_text = " Ledgerwise ";
  print_centred();
  rt_.set_color(7, 0);
  rt_.print_line();
  for (const std::string_view line : credit_lines) {
    state.centre_text = Text(line);
    print_centred();
  }
  rt_.print_line();
  rt_.print_line();
  state.centre_text = Text(rights_lines[0]);
  print_centred();
  rt_.print_line();
  state.centre_text = Text(rights_lines[1]);
  print_centred();
  state.centre_text = Text(rights_lines[2]);
  print_centred();
  rt_.locate(20);
  state.centre_text = " Press a key. ";
  print_centred();
}

Step Balancer::start_up() {
  set_constants();
  // Whatever ran before (a re-run comes from the menu's windowed warning),
  // the title screen is drawn on the whole screen.
  rt_.reset_text_window();
  title_screen();
  state.key_pressed = rt_.wait_key();
  rt_.clear_screen();
  // A fresh Ledger holds 0 here, and with that enter_checks would end before asking for a single
  // check.
  state.max_deposits = static_cast<float>(deposit_limit);
  state.max_checks = static_cast<float>(check_limit);
  return Step::enter_statement;
}

// Declared as not returning, so perform has no Step to hand back here; starting the menu program
// must be the last act.
void Balancer::leave_program() {
  rt_.clear_screen();
  rt_.set_color(0, 7);
  rt_.locate(9, 24);
  rt_.print_line("Returning to Orrery Main Menu");
  rt_.set_color(7, 0);
  rt_.print_line();
  pause_rounds(2000);
  rt_.start_program("gomenu");
}

}  // namespace balancer
