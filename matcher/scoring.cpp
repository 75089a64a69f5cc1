// The score of an arrangement and the review of the items that were missed.
#include "matcher/matcher.h"
#include "matcher/screen_text.h"

namespace matcher {

void Matcher::score_and_review() {
  auto& s = state;
  const int n = orrery::round_int(s.item_count);

  rt.clear_screen();
  s.missed_count = 0;
  for (int k = 1; k <= n; ++k) {
    // Exact texts: case and blanks count; equal texts are interchangeable.
    if (s.placed[k] != s.answers[k]) {
      s.missed_count += 1;
      s.index_list[orrery::round_int(s.missed_count)] = static_cast<float>(k);
    }
  }

  rt.locate(10, 1);
  rt.print_text("Out of");
  rt.print_number(s.item_count);
  rt.print_text("items, you matched");
  rt.print_number(s.item_count - s.missed_count);
  rt.print_line();

  // Single precision, one step at a time; halves of the missed percentage
  // round upwards.
  const float missed_share = s.missed_count / s.item_count;
  const float percent = missed_share * 100.0f;
  const float rounded = percent + 0.5f;
  s.missed_percent = orrery::floor_int(rounded);

  rt.print_line();
  rt.print_text("correctly; you earned a score of");
  rt.print_number(100.0f - s.missed_percent);
  rt.print_line("%.");
  rt.print_line();
  rt.print_text("Press any key to continue. ");
  rt.wait_key();

  rt.clear_screen();
  if (s.missed_count == 0) return;

  rt.locate(2);
  rt.print_line("Here are the items you missed.");
  rt.print_line();
  rt.input_line("Press RETURN to see them. ");

  rt.clear_screen();
  draw_headings();
  const int missed = orrery::round_int(s.missed_count);
  for (int m = 1; m <= missed; ++m) {
    const int k = orrery::round_int(s.index_list[m]);
    rt.locate(m + 2, 1);
    rt.set_color(0, 7);
    rt.print_text(cut_to(s.items[k], item_width));
    rt.set_color(11, 0);
    rt.locate({}, 21);
    rt.print_line(cut_to(s.answers[k], answer_width));
  }

  rt.pause(2000);
  rt.set_color(10);
  rt.locate(24, 1);
  rt.input_line("PRESS RETURN WHEN READY ");
  rt.set_color(15);
  rt.clear_screen();
}

}  // namespace matcher
