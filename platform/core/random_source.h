// Random numbers that are the same on every build and compiler: the
// standard's Mersenne Twister, whose output sequence is fixed, and our own
// conversion of its output to [0, 1).
#pragma once

#include <random>

namespace orrery {

class RandomSource {
 public:
  void seed(float seed_value);
  float unit();

 private:
  std::mt19937 generator_{0u};
};

}  // namespace orrery
