// The selection screen: the catalogue's quizzes, a mark moved with the
// arrows, Return to take the marked quiz and Esc to leave.
#include "matcher/matcher.h"
#include "matcher/screen_text.h"

namespace matcher {
namespace {

constexpr const char* selection_heading = "QUIZZES ON THIS DISK";
constexpr int refused_first_row = 10;
constexpr int refused_last_row = 19;
// One column short of the row, so that no line runs into the last column.
constexpr int refused_width = 39;

}  // namespace

bool Matcher::select_quiz() {
  auto& s = state;
  load_catalogue();
  const int count = orrery::round_int(s.quiz_count);

  rt.clear_screen();
  rt.set_color(14);
  const Text heading = selection_heading;
  rt.locate(1, 20 - static_cast<int>(heading.size() / 2));
  rt.print_text(heading);
  rt.locate(2, 10);
  rt.print_text(Text(heading.size(), '-'));
  rt.locate(4, 4);
  rt.print_line("Select a quiz to take:");
  rt.locate(22, 1);
  rt.print_line("Use arrow keys to mark your choice and");
  rt.print_text("press RETURN.  Press ESC to exit.");

  rt.set_color(13);
  for (int i = 1; i <= count; ++i) {
    rt.locate(5 + i, 10);
    rt.print_line(cut_to(s.quiz_names[i], quiz_name_width));
  }

  s.mark_row = s.saved_row;
  s.mark_col = s.saved_col;
  s.mark_index = s.saved_index;
  // The catalogue is read afresh each time and may have become shorter.
  if (orrery::round_int(s.mark_index) > count) {
    s.mark_index = 1;
    s.mark_row = 6;
  }
  s.first_row = 6;
  s.last_row = 5.0f + s.quiz_count;

  for (;;) {
    const int row = orrery::round_int(s.mark_row);
    const int col = orrery::round_int(s.mark_col);
    const Text& name = s.quiz_names[orrery::round_int(s.mark_index)];

    rt.set_color(0, 7);
    rt.locate(row, col);
    rt.print_text(cut_to(name, quiz_name_width));
    rt.set_color(15, 0);

    read_key_code();

    rt.locate(row, col);
    rt.set_color(13);
    rt.print_line(cut_to(name, quiz_name_width));

    if (s.key_code == key_down) {
      s.mark_index += 1;
      s.mark_row += 1;
      if (s.mark_row > s.last_row) {
        s.mark_row = s.first_row;
        s.mark_index = 1;
      }
    } else if (s.key_code == key_up) {
      s.mark_index -= 1;
      s.mark_row -= 1;
      if (s.mark_row < s.first_row) {
        s.mark_row = s.last_row;
        s.mark_index = s.quiz_count;
      }
    } else if (s.key_code == key_return) {
      s.saved_row = s.mark_row;
      s.saved_col = s.mark_col;
      s.saved_index = s.mark_index;
      s.quiz_file = s.quiz_files[orrery::round_int(s.mark_index)];
      try {
        load_quiz();
      } catch (const QuizRefused& refused) {
        show_refused_quiz(refused.what());
        return false;
      }
      return true;
    } else if (s.key_code == key_esc) {
      say_goodbye();
    }
  }
}

// A quiz file that cannot be used does not end the program: the user is
// told why and goes back to the list, where the other quizzes still work.
void Matcher::show_refused_quiz(const Text& message) {
  rt.clear_screen();
  rt.set_color(14);
  rt.locate(8, 1);
  rt.print_text("THIS QUIZ CANNOT BE TAKEN:");
  rt.set_color(15);
  int row = refused_first_row;
  for (const Text& line : wrap_words(message, refused_width)) {
    if (row > refused_last_row) break;
    rt.locate(row, 1);
    rt.print_text(line);
    ++row;
  }
  rt.set_color(10);
  rt.locate(22, 1);
  rt.print_text("Press any key to return to the list.");
  read_key_code();
  rt.set_color(15, 0);
}

}  // namespace matcher
