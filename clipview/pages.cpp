// The whole run of the viewer: the banners and the header, nine pictures a
// page with their labels, the pause between pages, and the way out.
#include "clipview/clipview.h"
#include "platform/base/numbers.h"

namespace clipview {
namespace {

// Action code 2: the picture as stored, whatever was beneath.
constexpr int image_action = orrery::image_action::copy;
constexpr int pictures_a_row = 3;
constexpr int pictures_a_page = 9;
constexpr int first_pic_x = 32;
constexpr int first_pic_y = 17;
constexpr int pic_step_x = 96;
constexpr int pic_step_y = 64;

constexpr const char* key_prompt = "Press a key.";
constexpr const char* esc = "\x1b";

}  // namespace

void Clipview::run() {
  rt.set_screen_mode(1);
  write_banners();
  build_double_table();
  image_buffer[0] = 2 * picture_width_px;  // the width in bits: two a pixel
  image_buffer[1] = picture_height_px;
  pic_x = first_pic_x;
  pic_y = first_pic_y;
  base_name = rt.command_line();
  rt.locate(1, 5);
  rt.print_text(base_name);
  open_library();

  while (pictures_shown < picture_count) show_next_picture();

  // A partial last page has had no pause yet.
  if (picture_count % pictures_a_page != 0) {
    rt.locate(1, 25);
    rt.print_line(key_prompt);
    rt.wait_key();
    rt.clear_screen();
  }
  leave_to_menu();
}

// One character a row, down columns 1 and 3.
void Clipview::write_banners() {
  const struct {
    const char* text;
    int col;
  } banners[] = {{"Orrery's", 1}, {"Picturama", 3}};
  for (const auto& banner : banners) {
    const Text text = banner.text;
    for (std::size_t i = 0; i < text.size(); ++i) {
      rt.locate(static_cast<int>(i) + 1, banner.col);
      rt.print_text(text.substr(i, 1));
    }
  }
}

// Goes on from where the base name ended: SAMPLE  27 images.
void Clipview::write_header_count() {
  rt.print_text(" ");
  rt.print_number(picture_count);
  rt.print_line("images");
}

void Clipview::show_next_picture() {
  const Text name = read_next_picture();
  ++pictures_shown;
  rt.locate(orrery::round_int(static_cast<float>(pic_y) * 0.125f),
            orrery::round_int(static_cast<float>(pic_x) * 0.125f + 1));
  rt.print_line(name.substr(0, label_bytes));
  rt.put_image(pic_x, pic_y, image_buffer, image_action);
  pic_x = static_cast<std::int16_t>(pic_x + pic_step_x);
  if (pictures_shown % pictures_a_row == 0) {
    pic_x = first_pic_x;
    pic_y = static_cast<std::int16_t>(pic_y + pic_step_y);
  }
  if (pictures_shown % pictures_a_page == 0) {
    page_end();
    pic_x = first_pic_x;
    pic_y = first_pic_y;
  }
}

void Clipview::page_end() {
  rt.locate(1, 25);
  rt.print_line(key_prompt);
  if (rt.wait_key() == esc) leave_to_menu();
  // Row 1 from column 23 takes the prompt away; rows 2 to 25 from column 5
  // the pictures and labels. The banners and the header's start stay.
  rt.draw_line(176, 0, 319, 7, 0);
  rt.draw_line(32, 8, 319, 199, 0);
}

void Clipview::leave_to_menu() {
  rt.set_screen_mode(0, 0, 0);
  rt.start_program("gomenu");
}

}  // namespace clipview
