// The seed is the bit pattern of the single-precision seed value, so every
// distinct value gives its own sequence.
#include "platform/core/random_source.h"

#include <cstdint>
#include <cstring>

namespace orrery {

void RandomSource::seed(float seed_value) {
  static_assert(sizeof(std::uint32_t) == sizeof(float));
  std::uint32_t bits = 0;
  std::memcpy(&bits, &seed_value, sizeof bits);
  generator_.seed(bits);
}

float RandomSource::unit() {
  // The top 24 bits make a multiple of 2^-24 below 1, exact in a float.
  const std::uint32_t bits = static_cast<std::uint32_t>(generator_()) >> 8;
  return static_cast<float>(bits) * 0x1p-24f;
}

}  // namespace orrery
