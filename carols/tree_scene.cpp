// The scene that stays on the screen: the frame, the greeting, the credit
// and help lines, and the tree.
#include <cstddef>

#include "carols/carols.h"
#include "carols/tree_rows.h"

namespace carols {

namespace {

const orrery::Text double_cross = "\xCE";  // the frame's lattice
const orrery::Text block = "\xDB";         // its red band

const orrery::Text greeting = "M e r r y   C h r i s t m a s   a n d   H a p p y   N e w   Y e a r";
const orrery::Text credit = "From the Staff and Management of ORRERY";
const orrery::Text help = "Press space to toggle sound or ESC to exit program.";

// A comparison counted as a number: -1 when true.
float truth(bool holds) { return holds ? -1.0f : 0.0f; }

}  // namespace

void Carols::setup_screen() {
  rt.clear_screen();
  rt.set_width(80);
  // The bands of rows 1, 2, 23 and 24, swept from the centre outwards.
  // Row 24 is written without a line end, which would scroll the screen.
  for (int k = 40; k <= 79; ++k) {
    for (const int col : {k, 80 - k}) {
      rt.set_color(2);
      rt.locate(1, col);
      rt.print_line(double_cross);
    }
    for (const int row : {2, 23}) {
      for (const int col : {k, 80 - k}) {
        rt.set_color(4);
        rt.locate(row, col);
        rt.print_line(block);
      }
    }
    for (const int col : {k, 80 - k}) {
      rt.set_color(2);
      rt.locate(24, col);
      rt.print_text(double_cross);
    }
  }
  // The sides, from the corners towards the middle.
  for (int k = 11; k >= 1; --k) {
    const int top = 13 - k;
    const int bottom = k + 12;
    rt.set_color(2);
    for (const int row : {top, bottom}) {
      rt.locate(row, 1);
      rt.print_text(double_cross + double_cross);
    }
    rt.set_color(4);
    for (const int col : {3, 76}) {
      for (const int row : {top, bottom}) {
        rt.locate(row, col);
        rt.print_text(block + block);
      }
    }
    rt.set_color(2);
    for (const int row : {top, bottom}) {
      rt.locate(row, 78);
      rt.print_text(double_cross + double_cross);
    }
  }
  rt.set_color(3);
  rt.locate(20, 7);
  rt.print_line(greeting);
  rt.set_color(5);
  rt.locate(21, 16);
  rt.print_line(credit);
  rt.set_color(15);
  rt.locate(std::nullopt, 14);
  rt.print_line(help);
}

void Carols::draw_tree() {
  // From the foot up to the star: 30 is yellow with the blink bit, 6 brown.
  for (int index = tree_row_count - 1; index >= 0; --index) {
    const float colour = 2 - 28 * truth(index == 0) - 4 * truth(index > 12);
    rt.set_color(static_cast<int>(colour));
    rt.locate(tree_row_screen_row(index), tree_row_first_col(index));
    rt.print_line(tree_rows().at(static_cast<std::size_t>(index)));
  }
}

void Carols::show_tree_row(int index, int colour) {
  rt.set_color(colour);
  rt.locate(tree_row_screen_row(index), tree_row_first_col(index));
  rt.print_line(tree_rows().at(static_cast<std::size_t>(index)));
}

}  // namespace carols
