// The menu's loop: one key at a time, until a program is started or the
// reader leaves.
#include "gomenu/menu.h"

#include <cstdlib>

#include "gomenu/menu_items.h"
#include "platform/base/ascii_case.h"

namespace gomenu {

namespace {

using orrery::ascii_upper;
using orrery::same_but_case;

// Scan codes of the extended keys the menu answers.
constexpr char scan_up = 72;
constexpr char scan_down = 80;
constexpr char scan_home = 71;
constexpr char scan_end = 79;

constexpr std::size_t item_count = menu_items.size();

// The item named by a mark (a program's name, in any case); the first item
// for an unknown or missing one.
std::size_t item_of_mark(const std::string& mark) {
  for (std::size_t index = 0; index < item_count; ++index) {
    if (same_but_case(menu_items[index].program, mark)) return index;
  }
  return 0;
}

}  // namespace

void Menu::run() {
  mark_ = item_of_mark(orrery::setting_text(orrery::Setting::menu_mark));
  rt_.set_width(80);
  rt_.set_cursor(false);
  draw_screen();
  for (;;) {
    const Key key = read_key();
    if (key.action != Action::none && message_shown_) show_message({});
    switch (key.action) {
      case Action::up:
        move_mark((mark_ + item_count - 1) % item_count);
        break;
      case Action::down:
        move_mark((mark_ + 1) % item_count);
        break;
      case Action::first:
        move_mark(0);
        break;
      case Action::last:
        move_mark(item_count - 1);
        break;
      case Action::letter:
        move_to_letter(key.letter);
        break;
      case Action::start:
        start_marked();
        break;
      case Action::leave:
        say_goodbye();
      case Action::none:
        break;
    }
  }
}

Menu::Key Menu::read_key() {
  const Text first = rt_.wait_key();
  const char ch = first.empty() ? '\0' : first[0];
  if (ch == '\0') {
    // An extended key: its scan code follows.
    const Text second = rt_.wait_key();
    const char scan = second.empty() ? '\0' : second[0];
    if (scan == scan_up) return {Action::up};
    if (scan == scan_down) return {Action::down};
    if (scan == scan_home) return {Action::first};
    if (scan == scan_end) return {Action::last};
    return {};
  }
  if (ch == '\r') return {Action::start};
  if (ch == '\x1b') return {Action::leave};
  const char letter = ascii_upper(ch);
  if (letter >= 'A' && letter <= 'Z') return {Action::letter, letter};
  return {};
}

void Menu::move_mark(std::size_t index) {
  const std::size_t old = mark_;
  mark_ = index;
  draw_item(old);
  draw_item(mark_);
}

// Repeated presses of a letter that begins several names go round them.
void Menu::move_to_letter(char letter) {
  for (std::size_t step = 1; step <= item_count; ++step) {
    const std::size_t index = (mark_ + step) % item_count;
    if (menu_items[index].name.front() == letter) {
      move_mark(index);
      return;
    }
  }
}

void Menu::start_marked() {
  const MenuItem& item = menu_items[mark_];
  const Text command(item.command);
  if (!rt_.program_exists(command)) {
    show_message("Cannot start " + std::string(item.name) + ": no program named " + std::string(item.program) +
                 " beside the menu or on PATH.");
    return;
  }
  show_message("Starting " + std::string(item.name) + " ...");
  // The program inherits the environment and hands it on to the menu it
  // starts when the reader leaves it.
  ::setenv(mark_variable, std::string(item.program).c_str(), 1);
  rt_.start_program(command);
}

}  // namespace gomenu
