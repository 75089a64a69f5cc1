// The menu's screen: a framed title, the contents with the mark on
// one line, a row for messages and the help line at the foot.
#include <string>

#include "gomenu/menu.h"
#include "gomenu/menu_items.h"

namespace gomenu {

namespace {

// Colours: the whole screen on blue, the frame in yellow, the mark black on
// cyan and the help line black on white.
constexpr int blue = 1;
constexpr int cyan = 3;
constexpr int white = 7;
constexpr int black = 0;
constexpr int bright_cyan = 11;
constexpr int yellow = 14;
constexpr int bright_white = 15;

constexpr int frame_top_row = 3;
constexpr int frame_width = 44;
constexpr int frame_col = (80 - frame_width) / 2 + 1;
constexpr int contents_row = 9;
constexpr int first_item_row = 11;
constexpr int item_col = 13;
constexpr int item_width = 56;
constexpr int name_width = 11;
constexpr int message_row = 21;
// The foot of the text window: row 25 stays blank and black, so that the
// menu fits a terminal of 24 rows, the default of most.
constexpr int help_row = 24;

// Code page 437's double-line frame.
constexpr char corner_top_left = '\xC9';
constexpr char corner_top_right = '\xBB';
constexpr char corner_bottom_left = '\xC8';
constexpr char corner_bottom_right = '\xBC';
constexpr char line_across = '\xCD';
constexpr char line_down = '\xBA';

Text centred(std::string_view text, int width) {
  const auto room = static_cast<std::size_t>(width);
  Text row(room, ' ');
  const std::size_t shown = text.size() < room ? text.size() : room;
  row.replace((room - shown) / 2, shown, text.substr(0, shown));
  return row;
}

int item_row(std::size_t index) { return first_item_row + 2 * static_cast<int>(index); }

}  // namespace

void Menu::draw_screen() {
  rt_.set_color(white, blue, black);
  rt_.clear_screen();
  rt_.set_color(white, black);
  rt_.locate(25, 1);
  rt_.print_text(Text(80, ' '));

  const auto inside = static_cast<std::size_t>(frame_width - 2);
  rt_.set_color(yellow, blue);
  rt_.locate(frame_top_row, frame_col);
  rt_.print_text(corner_top_left + Text(inside, line_across) + corner_top_right);
  for (int row = frame_top_row + 1; row <= frame_top_row + 2; ++row) {
    rt_.locate(row, frame_col);
    rt_.print_text(Text(1, line_down));
    rt_.locate(row, frame_col + frame_width - 1);
    rt_.print_text(Text(1, line_down));
  }
  rt_.locate(frame_top_row + 3, frame_col);
  rt_.print_text(corner_bottom_left + Text(inside, line_across) + corner_bottom_right);
  rt_.set_color(bright_white, blue);
  rt_.locate(frame_top_row + 1, frame_col + 1);
  rt_.print_text(centred(title_text, frame_width - 2));
  rt_.set_color(white, blue);
  rt_.locate(frame_top_row + 2, frame_col + 1);
  rt_.print_text(centred(subtitle_text, frame_width - 2));

  rt_.set_color(bright_cyan, blue);
  rt_.locate(contents_row, item_col + 1);
  rt_.print_text(Text(contents_heading));
  for (std::size_t index = 0; index < menu_items.size(); ++index) draw_item(index);

  // Its last column written, the cursor moves on: within a text window that
  // reaches row 25 it steps down instead of scrolling the screen up.
  rt_.set_color(black, white);
  rt_.set_text_window(help_row, 25);
  rt_.print_text(centred(help_text, 80));
  rt_.reset_text_window();
}

void Menu::draw_item(std::size_t index) {
  const MenuItem& item = menu_items[index];
  Text name = " " + Text(item.name);
  name.resize(static_cast<std::size_t>(name_width), ' ');
  Text line = name + Text(item.line);
  line.resize(static_cast<std::size_t>(item_width), ' ');
  const bool marked = index == mark_;
  rt_.locate(item_row(index), item_col);
  rt_.set_color(marked ? black : bright_white, marked ? cyan : blue);
  rt_.print_text(line.substr(0, static_cast<std::size_t>(name_width)));
  rt_.set_color(marked ? black : white, marked ? cyan : blue);
  rt_.print_text(line.substr(static_cast<std::size_t>(name_width)));
}

void Menu::show_message(const std::string& message) {
  rt_.set_color(yellow, blue);
  rt_.locate(message_row, 1);
  rt_.print_text(centred(message, 80));
  message_shown_ = !message.empty();
}

void Menu::say_goodbye() {
  rt_.set_color(white, black, black);
  rt_.clear_screen();
  rt_.locate(12, 1);
  rt_.print_text(centred(goodbye_text, 80));
  // Long enough to be read before the terminal is given back.
  rt_.pause(1000);
  rt_.end_program();
}

}  // namespace gomenu
