// The final options menu: six items, a highlight moved with numbers or
// arrows, and Enter carrying out the highlighted item.
#include "balancer/balancer.h"
#include "balancer/texts.h"

namespace balancer {
namespace {

// The step that carries out the item standing in a menu row.
Step action_of_row(float menu_row) {
  // Items stand on the even rows 4 to 14; row 14, the last item, falls to the default.
  switch (orrery::round_int(menu_row)) {
    case 4: return Step::start_printout;
    case 6: return Step::review_entries;
    case 8: return Step::add_more_deposits;
    case 10: return Step::add_more_checks;
    case 12: return Step::rerun_warning;
    default: return Step::leave_program;
  }
}

// Turns a screen row into a table position: row 4 gives 0, row 14 gives 5.
const MenuItem& item_of_row(float menu_row) { return menu_items.at(slot(menu_row / 2.0f - 2.0f)); }

}  // namespace

// Redraws the item on menu_row in place, reversed or plain. The plain call also leaves the normal
// colours set for whatever is printed next.
void Balancer::write_menu_item(bool highlighted) {
  if (highlighted) {
    rt_.set_color(0, 7);
    rt_.locate(orrery::round_int(state.menu_row), 8);
  } else {
    rt_.locate(orrery::round_int(state.menu_row), 8);
    rt_.set_color(7, 0);
  }
  rt_.print_line(Text(item_of_row(state.menu_row).item_text));
}

Step Balancer::final_menu() {
  rt_.clear_screen();
  title_bar();
  rt_.set_cursor(false);
  // The menu opens on its first item. The row chosen later stays in the Ledger after the return,
  // and enter_checks reads it to tell added checks from a first entry.
  state.menu_row = 4;
  rt_.print_line("Final Options Menu");
  rt_.set_color(7, 0);
  for (std::size_t n = 0; n < menu_items.size(); ++n) {
    rt_.locate(static_cast<int>(2 * n + 4), 5);
    rt_.print_line(Text(menu_items[n].number_text));
  }
  for (std::size_t n = 0; n < menu_items.size(); ++n) {
    rt_.locate(static_cast<int>(2 * n + 4), 8);
    rt_.print_line(Text(menu_items[n].item_text));
  }
  rt_.locate(19, 7);
  rt_.print_line("Type a number or use arrows");
  rt_.locate(21, 12);
  rt_.print_line("then press [ENTER]");

  for (;;) {
    write_menu_item(true);
    Text key;
    while (key.empty()) key = rt_.poll_key();
    state.menu_key_code = static_cast<float>(static_cast<unsigned char>(key.back()));
    // The 300 keeps two-character keys apart from typed ones: the left arrow, a zero byte and K
    // (75), becomes 375.
    if (key.size() == 2) state.menu_key_code += 300;
    // The highlight must go before menu_row changes, because the row decides which item is
    // redrawn.
    write_menu_item(false);
    const int code = orrery::round_int(state.menu_key_code);
    if (code == 13) return action_of_row(state.menu_row);
    if (code == 372 || code == 375) {
      state.menu_row -= 2;
      // Going up from row 4 gives 2, which wraps to the last item on 14; going down from 14 wraps
      // to 4.
      if (state.menu_row == 2) state.menu_row = 14;
    }
    if (code == 380 || code == 377) {
      state.menu_row += 2;
      if (state.menu_row > 14) state.menu_row = 4;
    }
    // Digits 1 to 6 jump straight to their row: "3" is code 51, giving 2 * 3 + 2 = 8. Enter is
    // still needed to carry the item out.
    if (code >= 49 && code <= 54) state.menu_row = 2.0f * (state.menu_key_code - 48.0f) + 2.0f;
  }
}

}  // namespace balancer
