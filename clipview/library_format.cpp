// Counting the pictures of a library from the length of its name file.
#include "clipview/library_format.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/base/failure.h"
#include "platform/base/numbers.h"

namespace clipview {

std::int16_t picture_count_for(long long name_file_bytes) {
  const float sixteenths = static_cast<float>(name_file_bytes) * 0.0625f;
  // round_int would fail with a bare "overflow"; the reader is told which
  // file is too long. From 524,280 bytes on, the count rounds to 32768.
  if (!(std::nearbyint(sixteenths) <= std::numeric_limits<std::int16_t>::max())) {
    throw orrery::Failure("overflow: a name file of " + std::to_string(name_file_bytes) +
                          " bytes holds more names than a library can show (32767)");
  }
  return static_cast<std::int16_t>(orrery::round_int(sixteenths));
}

}  // namespace clipview
