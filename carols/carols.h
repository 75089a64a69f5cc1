// The holiday greeting: a framed tree whose titles light up one after
// another while their carols play. Its state, its routines, one object a run.
#pragma once

#include <cstdint>

#include "platform/runtime.h"

namespace carols {

// Truth values as the program keeps them.
inline constexpr float on = -1;
inline constexpr float off = 0;

// The trap slots of the two keys the program answers.
inline constexpr int space_slot = 15;
inline constexpr int escape_slot = 16;

class Carols {
 public:
  explicit Carols(orrery::Runtime& runtime) : rt(runtime) {}

  // Draws the scene, sets the traps, then plays the carols for ever; the
  // run ends only through on_escape.
  void run();

  // The scene: drawn once, then only the titles change colour.
  void setup_screen();
  void draw_tree();
  void show_tree_row(int index, int colour);

  orrery::Runtime& rt;
  float sound_on = on;
  std::int16_t carol_row = 6;

 private:
  void set_traps();
  // One pass of the title loop for carol_row, from lighting the title to
  // putting it back; false when on_space cut it short.
  bool play_title();
  // The event check after a step; true when on_space ran in it, so that the
  // title is to be started again.
  bool restarted_at_check();

  void on_space();
  [[noreturn]] void on_escape();

  // Set by on_space: the title loop resumes by lighting the same title again.
  bool title_restarted_ = false;
};

}  // namespace carols
