// Basic types shared by the run-time services, the back ends and the programs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace orrery {

// A text of 8-bit characters in code page 437, of any length.
using Text = std::string;

// A file number, as the programs open and use files by number.
struct File {
  int number = 0;
};

enum class FileMode { input, output, append, random };

inline constexpr int screen_rows = 25;
inline constexpr int max_columns = 80;
inline constexpr int graphics_width_px = 320;
inline constexpr int graphics_height_px = 200;

// The action codes of put_image: how each pixel of an image meets the pixel
// beneath it. Colours are 2-bit numbers, combined bit by bit.
namespace image_action {
inline constexpr int combine_xor = 0;    // drawing the same image twice restores what was there
inline constexpr int combine_or = 1;
inline constexpr int copy = 2;           // the image as stored, whatever was beneath
inline constexpr int inverted_copy = 3;  // colour c drawn as 3 - c
inline constexpr int combine_and = 4;
}  // namespace image_action

// One cell of the text screen: a code page 437 character and the display's
// attribute byte (bit 7 blink, bits 6-4 background, bits 3-0 foreground).
struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 0x07;
  friend bool operator==(const Cell&, const Cell&) = default;
};

// Everything a back end needs to show the screen. The core owns it and hands
// it to the back end at each point where the program waits or looks for keys.
struct Frame {
  int mode = 0;       // 0: text; 1: 320 x 200 pixels in four colours
  int width = 80;     // text columns: 80 or 40 (always 40 in mode 1)
  std::array<std::array<Cell, max_columns>, screen_rows> cells{};  // [row-1][col-1]
  int cursor_row = 1;
  int cursor_col = 1;
  bool cursor_visible = true;
  int cursor_start_line = 6;  // scan lines of the cursor's shape
  int cursor_stop_line = 7;
  int border = 0;
  // Mode 1 only: colour 0-3 of each pixel, row by row, 320 x 200.
  std::vector<std::uint8_t> pixels;
  // Grows with every change, so a back end can skip a frame it has shown.
  std::uint64_t generation = 0;

  const Cell& cell(int row, int col) const { return cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(col - 1)); }
  Cell& cell(int row, int col) { return cells.at(static_cast<std::size_t>(row - 1)).at(static_cast<std::size_t>(col - 1)); }
};

// One key press as the keyboard delivers it: one character, or NUL and the
// scan code for an extended key; with the key's scan code and shift state
// (bit 0/1 shift, bit 2 Ctrl, bit 3 Alt), which key traps look at.
struct KeyPress {
  Text chars;
  std::uint8_t scan_code = 0;
  std::uint8_t shift_state = 0;
  friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

}  // namespace orrery
