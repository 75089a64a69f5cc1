// The disk's programs as the menu lists them, in the order of the issue's
// contents, and the texts of the menu's screen.
#pragma once

#include <array>
#include <string_view>

#include "disk_program_names.h"

namespace gomenu {

struct MenuItem {
  std::string_view name;     // shown, and typed: its first letter moves the mark here
  std::string_view program;  // the executable started, and the mark's name on return
  std::string_view command;  // what start_program gets: the program and its command line
  std::string_view line;     // what the program is, beside its name
};

inline constexpr std::array<MenuItem, 4> menu_items{{
    {"BALANCER", "balancer", "balancer", "Ledgerwise, the checkbook reconciler"},
    {"MATCHER", "matcher", "matcher", "Geodrill, the geography quizzes"},
    {"CAROLS", "carols", "carols", "A tree that plays the carols of the season"},
    {"CLIPVIEW", "clipview", "clipview SAMPLE", "The picture library SAMPLE"},
}};

// The menu lists the disk's programs that follow it in the build's list of
// them, in that order.
static_assert(
    [] {
      if (menu_items.size() + 1 != orrery::disk_program_names.size()) return false;
      for (std::size_t i = 0; i < menu_items.size(); ++i) {
        if (menu_items[i].program != orrery::disk_program_names[i + 1]) return false;
      }
      return true;
    }(),
    "the menu's items are the disk's programs after the menu");

inline constexpr std::string_view title_text = "Orrery";
inline constexpr std::string_view subtitle_text = "The disk magazine for the IBM PC";
inline constexpr std::string_view contents_heading = "In this issue:";
// 24 and 25 are the arrows up and down of code page 437.
inline constexpr std::string_view help_text =
    "\x18\x19 or the first letter: choose    Enter: start    Esc: leave to the system";
inline constexpr std::string_view goodbye_text = "Thank you for reading Orrery. Goodbye!";

}  // namespace gomenu
