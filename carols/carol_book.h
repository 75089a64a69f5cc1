// The seven carols: each a list of music strings (its phrases) and the order
// in which they are handed to the speaker, one call an entry.
#pragma once

#include <array>
#include <vector>

#include "platform/base/types.h"

namespace carols {

// One call of play: a phrase (1 upwards; 0 for none) followed by a text of
// its own.
struct MusicCall {
  int phrase = 0;
  orrery::Text text;
};

struct Carol {
  std::vector<orrery::Text> phrases;  // phrase 1 first
  std::vector<MusicCall> order;
};

inline constexpr int carol_count = 7;

// Carol 1 first; carol n's title is tree row n + 5.
const std::array<Carol, carol_count>& carol_book();

// The music string of a call.
orrery::Text music_of(const Carol& carol, const MusicCall& call);

}  // namespace carols
