// Key presses written out one after the other, in brackets.
#include "tests/support/key_text.h"

namespace orrery::testing {

std::string describe_keys(const std::vector<KeyPress>& keys) {
  std::string out;
  for (const KeyPress& key : keys) {
    out += "[";
    for (const char c : key.chars) out += std::to_string(static_cast<unsigned char>(c)) + " ";
    out += "scan " + std::to_string(key.scan_code) + " shift " + std::to_string(key.shift_state) + "] ";
  }
  return out.empty() ? "(none)" : out;
}

}  // namespace orrery::testing
