// Fuzzes cliplib's reading of a PNG picture as `cliplib add` reads it: the
// input is the picture file, decoded through libpng, fitted to the library's
// picture size and turned into one bit in each of the ways add offers. A
// refusal is a std::runtime_error; a picture read must give whole records.
// The check sum of every whole chunk is made right before the file is
// written: libpng is not built for the fuzzer, so it cannot see which
// changes get past that check, and almost none would by chance.
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "clipview/cliplib/one_bit.h"
#include "clipview/cliplib/png_file.h"
#include "clipview/library_format.h"
#include "fuzz/fuzz_files.h"

namespace {

constexpr std::size_t signature_bytes = 8;

std::uint32_t big_endian(const std::uint8_t* at) {
  return std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 | std::uint32_t{at[2]} << 8 | at[3];
}

// The bytes with each chunk's check sum (over its type and data) made right.
std::vector<std::uint8_t> with_right_check_sums(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> file(data, data + size);
  std::size_t at = signature_bytes;
  while (at + 12 <= file.size()) {
    const std::size_t length = big_endian(&file[at]);
    if (length > file.size() - at - 12) break;
    const auto sum = static_cast<std::uint32_t>(crc32(0, &file[at + 4], static_cast<uInt>(length + 4)));
    for (std::size_t i = 0; i < 4; ++i) file[at + 8 + length + i] = static_cast<std::uint8_t>(sum >> (24 - 8 * i));
    at += length + 12;
  }
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orrery_fuzz::enter_fresh_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> file = with_right_check_sums(data, size);
  orrery_fuzz::write_file("FUZZ.PNG", file.data(), file.size());
  cliplib::RgbaImage source;
  try {
    source = cliplib::read_png("FUZZ.PNG");
  } catch (const std::runtime_error&) {
    return 0;
  }
  const auto pixels = static_cast<std::size_t>(source.width_px) * static_cast<std::size_t>(source.height_px);
  if (source.width_px <= 0 || source.height_px <= 0 || source.rgba.size() != 4 * pixels) {
    std::abort();
  }
  const cliplib::GreyImage fitted = cliplib::fit_to_picture(source);
  for (const cliplib::Conversion& conversion :
       {cliplib::Conversion{}, cliplib::Conversion{{}, true, false}, cliplib::Conversion{128, false, true}}) {
    const std::string record = cliplib::picture_record(fitted, conversion);
    if (record.size() != static_cast<std::size_t>(clipview::picture_record_bytes)) std::abort();
    const cliplib::GreyImage back = cliplib::record_picture(record);
    if (back.grey.size() != static_cast<std::size_t>(back.width_px) * static_cast<std::size_t>(back.height_px)) {
      std::abort();
    }
  }
  return 0;
}
