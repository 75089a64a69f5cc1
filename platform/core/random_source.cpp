// The seed is the bit pattern of the single-precision seed value, so every
// distinct value gives its own sequence.
#include "platform/core/random_source.h"

#include <bit>
#include <cstdint>

namespace orrery {

void RandomSource::seed(float seed_value) { generator_.seed(std::bit_cast<std::uint32_t>(seed_value)); }

float RandomSource::unit() {
  // The top 24 bits make a multiple of 2^-24 below 1, exact in a float.
  const std::uint32_t bits = static_cast<std::uint32_t>(generator_()) >> 8;
  return static_cast<float>(bits) * 0x1p-24f;
}

}  // namespace orrery
