// Fuzzes cliplib's reading of a PNG picture as `cliplib add` reads it: the
// input is the picture file, decoded through libpng, fitted to the library's
// picture size and turned into one bit in each of the ways add offers. A
// refusal is a std::runtime_error; a picture read must give whole records.
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "clipview/cliplib/one_bit.h"
#include "clipview/cliplib/png_file.h"
#include "clipview/library_format.h"
#include "fuzz/fuzz_files.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  orrery_fuzz::enter_fresh_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  orrery_fuzz::write_file("FUZZ.PNG", data, size);
  cliplib::RgbaImage source;
  try {
    source = cliplib::read_png("FUZZ.PNG");
  } catch (const std::runtime_error&) {
    return 0;
  }
  if (source.width_px <= 0 || source.height_px <= 0 ||
      source.rgba.size() != 4 * static_cast<std::size_t>(source.width_px) * static_cast<std::size_t>(source.height_px)) {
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
