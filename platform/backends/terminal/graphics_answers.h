// Asking the terminal how it can show pictures: the queries sent, the
// answers read back from among typed keys, and the way chosen from them.
#pragma once

#include <string>
#include <string_view>

#include "platform/backends/terminal/pixel_picture.h"
#include "platform/base/settings.h"

namespace orrery {

enum class GraphicsWay { sixel, kitty, symbols };

// What the terminal said about itself.
struct TerminalAnswers {
  bool finished = false;  // the device attributes came: every answer is in
  bool sixel = false;     // the device attributes include sixel graphics (4)
  bool kitty = false;     // the kitty graphics query was answered OK
  int cell_width_px = 0;  // the size of a text cell, when the terminal told it
  int cell_height_px = 0;
};

// The queries, in one write: a kitty graphics query (when asked for), the
// cell size in pixels, and last the device attributes, which every terminal
// answers, so that their answer marks the end of all the others.
std::string graphics_queries(bool ask_kitty);

// Takes the answers out of what the terminal sent. Bytes that belong to no
// answer (keys typed meanwhile) are appended to keys; an answer cut off at
// the end stays in pending for the next read.
void take_answers(std::string& pending, TerminalAnswers& answers, std::string& keys);

// Whether a cell size in pixels that a terminal reports could be true: from
// 2 x 4 to 128 x 256 (a cell of an 8K screen of 60 columns). Anything else
// is taken as no answer.
bool believable_cell_size(int width_px, int height_px);

// The window for the pictures: its size in cells, and the cell size from
// the window's pixel size (TIOCGWINSZ, 0 where unknown), else from the
// answers, else the common 10 x 20, whichever first is believable.
TerminalGeometry terminal_geometry(int columns, int rows, int window_width_px, int window_height_px,
                                   const TerminalAnswers& answers);

// The way from the setting (ORRERY_GRAPHICS) and the answers: sixel where
// it is offered, then kitty, else symbols.
GraphicsWay choose_graphics_way(Graphics setting, const TerminalAnswers& answers);

}  // namespace orrery
