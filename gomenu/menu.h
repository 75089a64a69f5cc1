// The disk's menu: the contents with a mark, moved by the arrows and
// the first letters, and the marked program started with Enter.
#pragma once

#include <cstddef>
#include <string>

#include "platform/runtime.h"

namespace gomenu {

using orrery::Text;

// The environment variable that carries the mark across a program's run:
// the menu sets it to the program it starts, and finds it again when that
// program starts the menu on leaving.
inline constexpr const char* mark_variable = orrery::setting_entry(orrery::Setting::menu_mark).name;

class Menu {
 public:
  explicit Menu(orrery::Runtime& runtime) : rt_(runtime) {}

  // Shows the menu and answers keys until a program is started or the user
  // leaves; the run ends in either way.
  [[noreturn]] void run();

 private:
  enum class Action { none, up, down, first, last, letter, start, leave };
  struct Key {
    Action action = Action::none;
    char letter = 0;
  };

  Key read_key();
  void draw_screen();
  void draw_item(std::size_t index);
  void move_mark(std::size_t index);
  void move_to_letter(char letter);
  void show_message(const std::string& message);
  void start_marked();
  [[noreturn]] void say_goodbye();

  orrery::Runtime& rt_;
  std::size_t mark_ = 0;
  bool message_shown_ = false;
};

}  // namespace gomenu
