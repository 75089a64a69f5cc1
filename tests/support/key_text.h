// Key presses as text for failure messages: each key's character codes,
// scan code and shift state.
#pragma once

#include <string>
#include <vector>

#include "platform/types.h"

namespace orrery::testing {

// "[0 84 scan 59 shift 1] " for each key; "(none)" for no keys.
std::string describe_keys(const std::vector<KeyPress>& keys);

}  // namespace orrery::testing
