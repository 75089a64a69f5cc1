// The matching board: items on the left, the dealt answers on the right,
// a mark moved with the arrows and an answer carried and dropped with Space.
#include "matcher/matcher.h"
#include "matcher/screen_text.h"

namespace matcher {
namespace {

constexpr int answer_col = 21;
constexpr int rule_length = 39;
constexpr int status_row = 24;
constexpr const char* browsing_status = "ARROWS=UP/DOWN, SPACE=PICK UP, ESC=QUIT";
constexpr const char* carrying_status = "   ARROWS=UP/DOWN, SPACE = DROP ANSWER ";

int row_of(float p) { return orrery::round_int(p) + 2; }

// An arrow moves the board position one row, round from either end to the
// other; any other key leaves it.
void follow_arrow(MatcherState& s) {
  if (s.key_code == key_up) s.board_pos -= 1;
  if (s.key_code == key_down) s.board_pos += 1;
  if (s.board_pos < 1) s.board_pos = s.item_count;
  if (s.board_pos > s.item_count) s.board_pos = 1;
}

}  // namespace

void Matcher::draw_headings() {
  rt.set_color(9);
  rt.locate(1, 1);
  rt.print_text(cut_to(state.item_heading, heading_width));
  rt.locate(1, answer_col);
  rt.print_line(cut_to(state.answer_heading, heading_width));
  // Placed on row 2 even when a heading of full width has already moved
  // the cursor past it.
  rt.set_color(15);
  rt.locate(2, 1);
  draw_rule();
}

void Matcher::draw_rule() {
  rt.print_text(Text(static_cast<std::size_t>(rule_length), '+'));
  rt.print_line();
}

void Matcher::draw_board() {
  auto& s = state;
  const int n = orrery::round_int(s.item_count);
  rt.clear_screen();
  draw_headings();

  rt.set_color(0, 7);
  const Text bar(static_cast<std::size_t>(item_width), ' ');
  for (int p = 1; p <= n; ++p) {
    rt.locate(p + 2, 1);
    rt.print_text(bar);
  }

  rt.locate(3, 1);
  for (int p = 1; p <= n; ++p) {
    rt.print_text(cut_to(s.items[p], item_width));
    rt.set_color(3, 0);
    rt.locate({}, answer_col);
    rt.print_line(cut_to(s.placed[p], answer_width));
    rt.set_color(0, 7);
  }

  rt.set_color(15, 0);
  rt.locate(n + 3, 1);
  draw_rule();
}

// Every look shows the answer in its 19-column field: a longer answer is
// cut there, so that no look runs past the field or needs fewer than no
// blanks.
void Matcher::show_answer(float p, Look look) {
  const auto& s = state;
  rt.locate(row_of(p), answer_col);
  switch (look) {
    case Look::plain:
      rt.set_color(3, 0);
      rt.print_text(fill_to(s.placed[orrery::round_int(p)], answer_width));
      break;
    case Look::marked:
      rt.set_color(0, 7);
      rt.print_line(fill_to(s.placed[orrery::round_int(p)], answer_width));
      break;
    case Look::picked_up:
      rt.set_color(14, 0);
      rt.print_line(fill_to(s.placed[orrery::round_int(p)], answer_width));
      break;
    case Look::carried:
      rt.set_color(14, 0);
      rt.print_text(fill_to(s.held_answer, answer_width));
      break;
  }
}

void Matcher::run_board() {
  auto& s = state;
  draw_board();

  for (;;) {
    // Browsing, from the top row.
    show_answer(1, Look::marked);
    rt.set_color(10, 0);
    rt.locate(status_row, 1);
    rt.print_text(browsing_status);
    s.board_pos = 1;

    for (;;) {
      do {
        read_key_code();
      } while (s.key_code != key_up && s.key_code != key_down && s.key_code != key_esc &&
               s.key_code != key_space);

      show_answer(s.board_pos, Look::plain);
      rt.set_color(15);
      if (s.key_code == key_esc) return;
      follow_arrow(s);
      show_answer(s.board_pos, Look::marked);
      rt.set_color(15, 0);
      if (s.key_code == key_space) break;
    }

    // Pick up.
    show_answer(s.board_pos, Look::picked_up);
    rt.set_color(3, 0);
    s.held_answer = s.placed[orrery::round_int(s.board_pos)];
    s.held_from = s.board_pos;
    rt.set_color(10, 0);
    rt.locate(status_row, 1);
    rt.print_text(carrying_status);

    // Carrying: Esc is ignored until the answer has been dropped.
    for (;;) {
      do {
        read_key_code();
      } while (s.key_code != key_up && s.key_code != key_down && s.key_code != key_space);

      show_answer(s.board_pos, Look::plain);
      if (s.key_code == key_space) break;
      follow_arrow(s);
      show_answer(s.board_pos, Look::carried);
      rt.set_color(3, 0);
    }

    // Drop: the two answers change places.
    const int from = orrery::round_int(s.held_from);
    const int to = orrery::round_int(s.board_pos);
    rt.set_color(3, 0);
    rt.locate(row_of(s.held_from), answer_col);
    rt.print_text(fill_to(s.placed[to], answer_width));
    rt.locate(row_of(s.board_pos), answer_col);
    rt.print_text(fill_to(s.held_answer, answer_width));
    s.placed[from] = s.placed[to];
    s.placed[to] = s.held_answer;
  }
}

}  // namespace matcher
