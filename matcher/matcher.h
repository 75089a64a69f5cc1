// The matching-quiz presenter: its state and its routines, one object per run.
#pragma once

#include "matcher/matcher_state.h"
#include "platform/base/failure.h"
#include "platform/runtime.h"

namespace matcher {

// Key codes: the character code of an ordinary key, 1000 + the scan code of
// an extended one.
inline constexpr float key_return = 13;
inline constexpr float key_esc = 27;
inline constexpr float key_space = 32;
inline constexpr float key_up = 1072;
inline constexpr float key_down = 1080;

// The catalogue file, opened in the current folder (else the disk's).
inline constexpr const char* catalogue_name = "UTILITY.DAT";

// A quiz file whose contents cannot be used; the message names the file and,
// where it helps, the line.
class QuizRefused : public orrery::Failure {
 public:
  using orrery::Failure::Failure;
};

class Matcher {
 public:
  explicit Matcher(orrery::Runtime& runtime) : rt(runtime) {}

  // Start-up and the title screen, then take_quiz for ever; the run ends
  // only through say_goodbye.
  void run();

  void read_key_code();
  void take_quiz();
  // The selection screen. True when the chosen quiz has been loaded, false
  // when its file was refused (the caller opens the screen again).
  bool select_quiz();
  [[noreturn]] void say_goodbye();

  // Both throw orrery::Failure for a file they cannot use (load_quiz a
  // QuizRefused for the contents of a quiz file). The program reads the
  // catalogue "UTILITY.DAT"; quizlib reads one of any name the same way.
  void load_catalogue(const Text& catalogue_file = catalogue_name);
  void load_quiz();

  void shuffle_answers();
  void run_board();
  void score_and_review();

  orrery::Runtime& rt;
  MatcherState state;

 private:
  enum class Look { plain, marked, picked_up, carried };

  void show_title_screen();
  void show_refused_quiz(const Text& message);
  void draw_board();
  void show_answer(float p, Look look);
  void draw_headings();
  void draw_rule();
};

}  // namespace matcher
