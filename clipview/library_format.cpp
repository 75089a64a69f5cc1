// Counting the pictures of a library from the length of its name file.
#include "clipview/library_format.h"

#include <limits>
#include <string>

#include "platform/failure.h"
#include "platform/numbers.h"

namespace clipview {

std::int16_t picture_count_for(long long name_file_bytes) {
  const int count = orrery::round_int(static_cast<float>(name_file_bytes) * 0.0625f);
  if (count > std::numeric_limits<std::int16_t>::max()) {
    throw orrery::Failure("overflow: a name file of " + std::to_string(name_file_bytes) +
                          " bytes holds more names than a library can show (32767)");
  }
  return static_cast<std::int16_t>(count);
}

}  // namespace clipview
