// The picture library: the table that doubles every pixel of a picture
// byte, opening the two record files, and reading them one record each, in
// step.
#include <array>
#include <cstddef>
#include <utility>

#include "clipview/clipview.h"
#include "platform/base/numbers.h"

namespace clipview {
namespace {

using orrery::File;
using orrery::FileMode;

constexpr File name_file{1};
constexpr File picture_file{2};

}  // namespace

// Each entry is made as the text of a hexadecimal number. Four counters turn
// like an odometer, a fastest, so that each holds one bit pair of v and
// picks that pair's doubled digit. The digits b a (the right half of v
// doubled) make the high byte and d c (the left half) the low byte, which
// memory holds first: the two bytes come in the order of the pixels.
void Clipview::build_double_table() {
  static constexpr std::array<const char*, 4> digit{"0", "3", "C", "F"};
  int a = 0;
  int b = 0;
  int c = 0;
  int d = 0;
  for (std::size_t v = 0; v < double_table.size(); ++v) {
    const Text text = Text("&H") + digit[static_cast<std::size_t>(b)] + digit[static_cast<std::size_t>(a)] +
                      digit[static_cast<std::size_t>(d)] + digit[static_cast<std::size_t>(c)];
    double_table[v] = static_cast<std::int16_t>(orrery::round_int(orrery::text_number(text)));
    if (++a == 4) {
      a = 0;
      if (++b == 4) {
        b = 0;
        if (++c == 4) {
          c = 0;
          ++d;
        }
      }
    }
  }
}

void Clipview::open_library() {
  rt.open_file(base_name + ".nam", FileMode::random, name_file, name_record_bytes);
  rt.define_fields(name_file, {name_record_bytes});
  picture_count = picture_count_for(rt.file_length(name_file));
  write_header_count();
  rt.open_file(base_name + ".dat", FileMode::random, picture_file, picture_record_bytes);
  rt.define_fields(picture_file, {picture_record_bytes});
  tell_of_made_library();
}

// A library found nowhere is made, empty, as the files' opening makes it; a
// typo would otherwise leave two new files and not a word.
void Clipview::tell_of_made_library() {
  Text made;
  for (const auto& [file, extension] : {std::pair{name_file, ".nam"}, std::pair{picture_file, ".dat"}}) {
    if (!rt.created(file)) continue;
    made += (made.empty() ? "" : ", ") + base_name + extension;
  }
  if (made.empty()) return;
  rt.say_after_run("no library " + base_name + " in this folder or on the disk, so an empty one was made: " + made);
}

// A record past the end of either file reads as zero bytes: a blank label
// and an empty picture.
Text Clipview::read_next_picture() {
  rt.get_record(name_file);
  const Text name = rt.field(name_file, 1);
  rt.get_record(picture_file);
  const Text picture = rt.field(picture_file, 1);
  for (std::size_t i = 0; i < picture.size(); ++i) {
    image_buffer[2 + i] = double_table[static_cast<unsigned char>(picture[i])];
  }
  return name;
}

}  // namespace clipview
