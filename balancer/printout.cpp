// Item 1 of the final menu: the printer prompt and the summary on paper.
// A printer that cannot take the job is reported and the menu comes back
// with every entry kept, rather than ending the program.
#include "balancer/balancer.h"
#include "balancer/texts.h"
#include "platform/base/failure.h"

namespace balancer {

Step Balancer::start_printout() {
  for (;;) {
    rt_.clear_screen();
    rt_.locate(5, 19);
    rt_.print_line("Turn on your printer");
    rt_.print_line();
    rt_.print_line();
    rt_.locate(8, 10);
    rt_.print_line("Space to continue, [ENTER] to cancel");
    state.help_number = 8;
    show_help();
    state.key_pressed = rt_.wait_key();
    if (state.key_pressed == enter_key) return Step::final_menu;
    if (state.key_pressed == " ") break;
    buzz();
  }

  try {
    rt_.open_file("lpt1:", orrery::FileMode::output, report);
    state.printer_open = true;
    rt_.write_line(report);
    rt_.write_line(report);
    write_summary();
  } catch (const orrery::PrinterFailure&) {
    report_printer_failure();
    return Step::final_menu;
  }
  press_enter_pause();
  return Step::final_menu;
}

void Balancer::report_printer_failure() {
  if (state.printer_open) {
    // The job is lost anyway; closing frees file 1 for the next summary.
    state.printer_open = false;
    try {
      rt_.close_file(report);
    } catch (const orrery::PrinterFailure&) {
    }
  }
  rt_.set_color(7, 0);
  rt_.clear_screen();
  error_report(printer_failed_first, printer_failed_second);
  press_enter_pause();
}

}  // namespace balancer
