// Fuzzes the number text reader: any text gives a number (0 when it holds
// none), and that number's own text reads back as itself.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/base/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const orrery::Text text(reinterpret_cast<const char*>(data), size);
  const float value = orrery::text_number(text);
  if (std::isnan(value)) std::abort();
  const orrery::Text shown = orrery::number_text(value);
  if (shown.empty() || shown.size() > 16) std::abort();
  // Seven significant digits: the text of a number reads back within a
  // rounding of its last digit.
  const float again = orrery::text_number(shown);
  if (std::isfinite(value) && std::fabs(again - value) > std::fabs(value) * 1e-6f) std::abort();
  return 0;
}
