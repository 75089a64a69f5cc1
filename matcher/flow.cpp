// Start-up, the title screen, the main loop, key codes and the way out.
#include <array>

#include "matcher/matcher.h"

namespace matcher {
namespace {

// Carries the program from its 80-column title screen into an endless round of quizzes on a
// 40-column one. After the first key press, run sets the starting mark of the selection screen,
// the screen width and the random seed, which must all be in place before the first take_quiz.
// Each round then selects, shuffles, plays and scores, passing its data on through the shared
// state.
struct PlacedText {
  int row;
  int col;
  const char* text;
};

// Who supplied the quizzes, the presenter's credit (two rows) and the year.
constexpr std::array<PlacedText, 4> credit_lines{{
    {7, 29, "Quizzes by the Orrery staff"},
    {10, 5, "The matching-quiz presenter program was written for the Orrery magazine"},
    {11, 23, "by the Orrery programming staff."},
    {13, 33, "Published in 2026"},
}};

constexpr std::array<PlacedText, 2> notice_lines{{
    {18, 20, "Please respect the rights of the authors:"},
    {19, 20, "copy these quizzes for your own use only."},
}};

constexpr int title_box_col = 27;
constexpr int title_box_width = 26;
constexpr const char* collection_title = "Geodrill";

Text centred_in_box(const Text& title) {
  const auto width = static_cast<std::size_t>(title_box_width);
  Text row(width, ' ');
  const std::size_t shown = title.size() < width ? title.size() : width;
  // "Geodrill" has 8 characters, so (26 - 8) / 2 = 9 blanks stay on either side; an odd remainder
  // leaves its extra blank on the right. Cutting shown to the width first keeps this unsigned
  // subtraction from wrapping round.
  row.replace((width - shown) / 2, shown, title.substr(0, shown));
  return row;
}

}  // namespace

void Matcher::run() {
  show_title_screen();
  rt.wait_key();

  state.saved_row = 6;
  state.saved_col = 10;
  state.saved_index = 1;

  rt.set_width(40);
  rt.set_color(15, 0);
  // Seeded once for the whole run: the deals of later quizzes follow on.
  rt.seed_random(rt.clock_seconds());
  rt.clear_screen();

  for (;;) take_quiz();
}

void Matcher::show_title_screen() {
  rt.set_width(80);
  rt.set_color(13, 0);
  rt.clear_screen();
  rt.print_line();

  rt.set_color(0, 7);
  const Text blank_row(static_cast<std::size_t>(title_box_width), ' ');
  rt.locate(2, title_box_col);
  rt.print_text(blank_row);
  rt.locate(3, title_box_col);
  rt.print_text(centred_in_box(collection_title));
  rt.locate(4, title_box_col);
  rt.print_text(blank_row);

  rt.set_color(13, 0);
  for (const auto& line : credit_lines) {
    rt.locate(line.row, line.col);
    rt.print_text(line.text);
  }
  rt.set_color(11);
  for (const auto& line : notice_lines) {
    rt.locate(line.row, line.col);
    rt.print_text(line.text);
  }

  rt.set_color(15);
  rt.locate(21, 27);
  rt.print_text("Press any key to continue.");
}

void Matcher::read_key_code() {
  // Starting empty makes the loop poll at least once, and it ends only with a character for key[0]
  // to read.
  Text key;
  while (key.empty()) key = rt.poll_key();
  const auto first = static_cast<unsigned char>(key[0]);
  state.key_code = static_cast<float>(first);
  // An extended key comes as a zero character and a second one. Adding 1000 keeps it apart from
  // ordinary keys, whose codes end at 255: a second character of 72 gives 1072, key_up, while 72
  // alone is the letter H.
  if (first == 0 && key.size() > 1) {
    state.key_code = 1000.0f + static_cast<float>(static_cast<unsigned char>(key[1]));
  }
}

void Matcher::take_quiz() {
  // A refused file leaves the previous quiz in state, so going on from here would deal that one
  // again.
  if (!select_quiz()) return;
  shuffle_answers();
  run_board();
  score_and_review();
}

void Matcher::say_goodbye() {
  rt.clear_screen();
  rt.locate(10, 16);
  rt.print_line("GOODBYE");
  // Control must not come back from this call, because the function is declared noreturn.
  rt.start_program("GOMENU");
}

}  // namespace matcher
