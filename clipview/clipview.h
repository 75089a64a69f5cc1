// The picture-library viewer: its state and its routines, one object per run.
#pragma once

#include <array>
#include <cstdint>

#include "clipview/library_format.h"
#include "platform/runtime.h"

namespace clipview {

using orrery::Text;

// The packed image handed to put_image: two header words, then one word of
// four-colour pixels for every byte of a picture record.
inline constexpr int image_words = 2 + picture_record_bytes;  // 574

class Clipview {
 public:
  explicit Clipview(orrery::Runtime& runtime) : rt(runtime) {}

  // The banners, the header and the pages; the run ends in leave_to_menu.
  [[noreturn]] void run();

  // The library.
  void build_double_table();
  // Opens the name file, counts its pictures, writes the header and opens
  // the picture file.
  void open_library();
  void tell_of_made_library();
  // The next name record (16 bytes); the next picture goes to image_buffer.
  Text read_next_picture();

  // The pages.
  void page_end();
  [[noreturn]] void leave_to_menu();

  orrery::Runtime& rt;

  Text base_name;
  std::int16_t picture_count = 0;
  std::array<std::int16_t, 256> double_table{};
  std::array<std::int16_t, image_words> image_buffer{};
  std::int16_t pictures_shown = 0;
  std::int16_t pic_x = 32;
  std::int16_t pic_y = 17;

 private:
  void write_banners();
  void write_header_count();
  void show_next_picture();
};

}  // namespace clipview
