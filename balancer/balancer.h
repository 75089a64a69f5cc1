// The checkbook reconciler: its state, its routines and the loop that runs
// them. Every routine that hands over to another returns the next Step, so
// going round the summary and the menu for hours never grows the stack.
#pragma once

#include <string_view>

#include "balancer/ledger.h"
#include "platform/runtime.h"

namespace balancer {

// File 1, through which the summary goes to the screen or the printer.
inline constexpr orrery::File report{1};

enum class Step {
  start_up,
  enter_statement,
  enter_deposits,
  add_deposits_entry,  // the deposit phase entered behind its heading
  enter_checks,
  add_checks_entry,    // the check phase entered behind its heading
  enter_checkbook_balance,
  show_summary,
  final_menu,
  start_printout,
  review_entries,
  add_more_deposits,
  add_more_checks,
  rerun_warning,
  leave_program,
};

class Balancer {
 public:
  explicit Balancer(orrery::Runtime& rt) : rt_(rt) {}

  // Runs the program until it leaves by starting the menu program.
  void run();

  const Ledger& ledger() const { return state; }

 private:
  Step perform(Step step);

  // Start-up and leaving.
  void set_constants();
  void title_screen();
  Step start_up();
  [[noreturn]] void leave_program();

  // Routines all phases share.
  void title_bar();
  void print_centred();
  void show_help();
  void error_line();
  void buzz();
  void error_report(std::string_view first, std::string_view second = {});
  // The [ENTER]/[ESC] choice after an empty amount, shown in the help box
  // until one of the two keys comes; true when the user chose Esc.
  bool empty_amount_choice(const Text& choices);
  // "Press [ENTER] to continue" at (23, 1), then any key and a line end.
  void press_enter_pause();
  void pause_rounds(int rounds);
  void clear_rows(int top_row, int bottom_row);
  void ask(float help, float row, float first_col, float end_col, const Text& initial);

  // Field editor.
  void edit_field();

  // Checks of an entry; true when it passes, after reporting a refusal.
  bool length_test();
  bool amount_test(const Text& amount, std::string_view cancel_hint = {});
  void normalise_amount();

  // Entry phases.
  Step enter_statement();
  Step enter_deposits(bool second_entry);
  Step enter_checks(bool second_entry);
  Step enter_checkbook_balance();

  // Summary and menu.
  Step show_summary();
  void write_summary();
  void list_pause();
  void write_amount(const Text& amount, int end_column);
  // One line of a list: the date or identifier from column 1, "$" in
  // column 19 and the amount ending in column 27.
  void write_list_entry(const Text& label, const Text& amount);
  void write_heading(std::string_view title);
  Step final_menu();
  void write_menu_item(bool highlighted);

  // The menu's actions.
  Step start_printout();
  void report_printer_failure();
  Step review_entries();
  void echo_on_field_row(const Text& text);
  // A balance offered filled in below its prompt, with the field two rows
  // down; asked until it passes, the text kept in reviewed.
  void review_balance(int prompt_row, std::string_view prompt, float end_col, const Text& balance, Text& reviewed);
  Step add_more_deposits();
  Step add_more_checks();
  // The opening screen of both: its title, empty lines down to the notice,
  // and "Too many already" below it when the list is full.
  Step add_more(std::string_view title, int notice_row, std::string_view notice, bool list_full, Step entry_step);
  Step rerun_warning();

  orrery::Runtime& rt_;
  Ledger state{};
};

}  // namespace balancer
