// Dealing the answers out in random order, with a line of progress.
#include "matcher/matcher.h"

namespace matcher {

void Matcher::shuffle_answers() {
  auto& s = state;
  rt.clear_screen();
  rt.locate(5);
  rt.print_line("SHUFFLING THE ANSWERS");

  const int n = orrery::round_int(s.item_count);
  const float count = s.item_count;
  for (int i = 1; i <= n; ++i) {
    float r = 0;
    // Drawing without replacement by rejection: a number dealt already is
    // drawn again.
    for (;;) {
      const float scaled = rt.random_unit() * count;
      r = orrery::floor_int(scaled) + 1.0f;
      // In single precision a unit just below 1 times the count can round
      // up to the count itself; such a draw is taken again like a repeat.
      if (r > count) continue;
      bool dealt = false;
      for (int j = 1; j < i; ++j) {
        if (s.index_list[j] == r) {
          dealt = true;
          break;
        }
      }
      if (!dealt) break;
    }
    s.index_list[i] = r;
    s.placed[i] = s.answers[orrery::round_int(r)];
    rt.print_text(".");
    rt.print_number(static_cast<float>(i));
  }

  rt.print_line();
  rt.print_line("ALL DONE SHUFFLING.");
  rt.pause(1000);
}

}  // namespace matcher
