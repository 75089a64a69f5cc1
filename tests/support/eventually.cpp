// The condition is asked once more at the deadline, so that a wait that
// slept past it still sees what came meanwhile.
#include "tests/support/eventually.h"

#include <thread>

namespace orrery::testing {

bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds step) {
  using namespace std::chrono_literals;
  const auto deadline = std::chrono::steady_clock::now() + 30s;
  while (std::chrono::steady_clock::now() < deadline) {
    if (holds()) return true;
    std::this_thread::sleep_for(step);
  }
  return holds();
}

}  // namespace orrery::testing
