// The run after the scene is drawn: the seven carols over and over, each
// title lit while its carol plays and for the pause after it, with Space and
// Esc trapped. After the traps are set every step is followed by an event
// check; a handler runs there and no other time.
#include <cstddef>
#include <optional>

#include "carols/carol_book.h"
#include "carols/carols.h"
#include "carols/tree_rows.h"
#include "platform/base/keyboard_layout.h"

namespace carols {

namespace {

// Counted, not timed, on the original machine; the platform gives each round
// one millisecond, so the title stays lit two seconds after its carol.
constexpr int pause_rounds = 2000;

constexpr int title_colour = 9;  // light blue
constexpr int tree_colour = 2;   // green

// No Shift, Ctrl or Alt held.
constexpr int plain_key = 0;

}  // namespace

void Carols::run() {
  setup_screen();
  sound_on = rt.kept_sound_switch().value_or(true) ? on : off;
  draw_tree();
  set_traps();
  // The title loop for ever. on_space never leaves it: it only marks the
  // title to be started again, so no press grows the stack.
  carol_row = first_title_row;
  (void)restarted_at_check();
  for (;;) {
    rt.on_key(space_slot, [this] { on_space(); });
    (void)restarted_at_check();
    while (!play_title()) {
    }
    // After the last title the first again, in one step, so that no check
    // ever sees a row past the titles.
    carol_row = carol_row == last_title_row ? static_cast<std::int16_t>(first_title_row)
                                            : static_cast<std::int16_t>(carol_row + 1);
    (void)restarted_at_check();
  }
}

void Carols::set_traps() {
  rt.define_key_trap(space_slot, plain_key, orrery::scan::space);
  rt.define_key_trap(escape_slot, plain_key, orrery::scan::esc);
  rt.key_trap_on(space_slot);
  (void)restarted_at_check();
  rt.key_trap_on(escape_slot);
  (void)restarted_at_check();
  rt.on_key(escape_slot, [this] { on_escape(); });
  (void)restarted_at_check();
}

bool Carols::play_title() {
  title_restarted_ = false;
  // The back end's switch may have been turned while the last title played.
  if (const std::optional<bool> kept = rt.kept_sound_switch()) sound_on = *kept ? on : off;
  // Lit; the three writes of show_tree_row take no time, so one check
  // after them is as good as one after each.
  show_tree_row(carol_row, title_colour);
  if (restarted_at_check()) return false;
  rt.set_color(tree_colour);
  if (restarted_at_check()) return false;
  // The cursor waits on the frame while the carol plays.
  rt.locate(2, 3);
  if (restarted_at_check()) return false;
  if (sound_on != off) {
    // Foreground music: each call returns when its string has sounded, so
    // a key pressed meanwhile is acted on when the string ends.
    const int carol_number = carol_row - 5;
    const Carol& carol = carol_book().at(static_cast<std::size_t>(carol_number - 1));
    for (const MusicCall& call : carol.order) {
      rt.play(music_of(carol, call));
      if (restarted_at_check()) return false;
    }
  }
  for (int rounds_left = pause_rounds; rounds_left > 0;) {
    rounds_left = rt.pause_checking_events(rounds_left);
    if (title_restarted_) return false;
  }
  // Put back in green, the colour still in force.
  rt.locate(tree_row_screen_row(carol_row), tree_row_first_col(carol_row));
  if (restarted_at_check()) return false;
  rt.print_line(tree_rows().at(static_cast<std::size_t>(carol_row)));
  return !restarted_at_check();
}

bool Carols::restarted_at_check() {
  rt.check_events();
  return title_restarted_;
}

void Carols::on_space() {
  sound_on = sound_on == on ? off : on;
  rt.turn_kept_sound_switch(sound_on != off);
  title_restarted_ = true;
}

void Carols::on_escape() { rt.start_program("GOMENU"); }

}  // namespace carols
