// Fuzzes clipview's reading of a picture library through the run-time's
// record files, as the program reads it: the input is cut into a name file
// and a picture file (the first byte says how many bytes the names take, in
// fours), and the viewer shows the library's first page. A refusal is a
// Failure; the first wait for a key ends the run.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "clipview/clipview.h"
#include "fuzz/fuzz_files.h"
#include "platform/backends/null/null_backend.h"
#include "platform/runtime.h"

namespace {

using orrery_fuzz::write_file;

std::string folder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  folder = orrery_fuzz::enter_fresh_folder();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t name_bytes = std::min<std::size_t>(size - 1, std::size_t{data[0]} * 4);
  write_file("FUZZ.NAM", data + 1, name_bytes);
  write_file("FUZZ.DAT", data + 1 + name_bytes, size - 1 - name_bytes);
  orrery::Settings settings;
  settings.disk = folder;  // nothing found beyond the folder itself
  orrery::Runtime runtime(orrery::make_null_backend(), settings, "FUZZ");
  clipview::Clipview program(runtime);
  try {
    program.run();
  } catch (const orrery::RunEnd&) {
  } catch (const orrery::Failure&) {
  }
  if (program.picture_count < 0 || program.pictures_shown > program.picture_count) std::abort();
  return 0;
}
