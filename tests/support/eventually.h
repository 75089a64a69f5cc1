// The one wait of the tests: a condition polled until it holds, so that no
// test sleeps for a fixed time and each goes on as soon as it can.
#pragma once

#include <chrono>
#include <functional>

namespace orrery::testing {

// Polls until the condition holds, a step apart, for half a minute at the
// most (the sanitizer build starts slowly on a loaded machine); whether it
// held.
bool eventually(const std::function<bool()>& holds, std::chrono::milliseconds step = std::chrono::milliseconds(50));

}  // namespace orrery::testing
