// The screen as text for the page's reader (what a screen reader reads):
// each row in UTF-8 and the selection it shows, from the cells of either
// screen mode.
#pragma once

#include <array>
#include <string>

#include "platform/base/types.h"

namespace orrery {

struct ScreenTextRow {
  std::string text;        // the row's characters, trailing blanks dropped
  int selected_from = -1;  // the selection's columns [from, to), counted from 0; -1: none
  int selected_to = -1;
  friend bool operator==(const ScreenTextRow&, const ScreenTextRow&) = default;
};

using ScreenText = std::array<ScreenTextRow, screen_rows>;

// The rows of the frame. A selection is a run of reverse video (dark
// characters on a lighter background) that holds text and is narrower than
// the screen: a marked item, not a bar across it. The graphics screen draws
// its text in one colour, so it has none.
ScreenText screen_text(const Frame& frame);

}  // namespace orrery
