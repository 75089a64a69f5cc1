// The key script of script mode: the keys to press, when to press them, and
// when to take snaps, read from the text of the script.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/types.h"

namespace orrery {

struct ScriptKey {
  KeyPress key;
  double time_ms = 0;  // the sum of the waits before the key
};

struct ScriptSnap {
  double time_ms = 0;           // the sum of the waits before the snap
  std::size_t keys_before = 0;  // keys that stand before it in the script
};

struct KeyScript {
  std::vector<ScriptKey> keys;    // in script order, so in time order
  std::vector<ScriptSnap> snaps;  // in script order
  // When waits follow the last key: the moment the last of them runs out.
  std::optional<double> trailing_wait_end_ms;
};

// Parses the text of a key script. A fault is a Failure whose message names
// the script (source_name) and the line: "key script keys.txt: line 3:
// unknown token 'Foo'".
KeyScript parse_key_script(std::string_view text, const std::string& source_name);

// Reads and parses the key script at path.
KeyScript read_key_script(const std::string& path);

}  // namespace orrery
