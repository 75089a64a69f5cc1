// The carols' music, in the speaker's music notation. The octave and the
// articulation carry over from one call to the next, so later strings begin
// in the octave where the one before ended; carol 1's first call sets
// normal articulation and foreground music for the whole cycle.
#include "carols/carol_book.h"

namespace carols {

const std::array<Carol, carol_count>& carol_book() {
  static const std::array<Carol, carol_count> book{{
      // Silent Night
      {{"o3g4.a8ge2.", "o4d2do3b2.", "o4c2co3g2.", "a2ao4co3bag4.a8ge2.", "o4d2dfdo3bo4c2.e2.",
        "co3gegfdc1."},
       {{0, "mnmf"}, {1, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {}}, {4, {}}, {5, {}}, {6, {}}}},
      // The First Noel
      {{"o3f#8e8d4.e8f#8g8a2", "b8o4c#8dc#o3ba2", "b8o4c#8", "o4dc#o3bab", "o4c#do3agf#2",
        "f#8e8d4.e8f#8g8a2", "o4d8c#8o3b4.o4c#8d8e8f#2e"},
       {{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}},
        {7, {}}, {4, {}}, {5, {}}}},
      // Joy to the World
      {{"o4dc#8.o3b16a4.", "g8f#ed4.a8", "b4.b8o4c#4.c#8d2.", "o4d8d8c#8o3b8a8a8.g16f#8",
        "f#8f#16f#16f#8f#8f#16g16a4.", "g16f#16e16e16e8e8e16f#16g4.", "f#16e16d8o4do3b8a8.g16f#8g8f#ed2"},
       {{1, {}}, {2, {}}, {3, {}}, {4, {}}, {4, {}}, {5, {}}, {6, {}}, {7, {}}}},
      // Angels We have Heard: phrase 3 is legato, and phrase 4 goes back to
      // normal articulation partway through.
      {{"o3aaao4cc4.o3b-8a2", "aa8g8ao4co3a4.g8f2", "mlo4c2d8c8o3b-8a8b-2o4c8o3b-8a8",
        "g8a2b-8a8g8f8mng4.c8c2fgab-a2g2"},
       {{1, {}}, {2, {}}, {1, {}}, {2, {}}, {3, {}}, {4, {}}, {3, {}}, {4, "f1"}}},
      // Oh Come, All Ye Faithful
      {{"o3ff2cfg2c2", "agaa#a2g", "ff2edefgae2d4.c8c1o4c2o3a#aa#2a2", "gafge4.d8c", "ffefgf2caagaa#a2g",
        "aa#agfe2fa#a2g4.f8f1"},
       {{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}}},
      // Oh, Little Town of Bethlehem
      {{"o3aaag#ao4co3a#d", "gfe8f8gca2.", "aaao4dcco3a#d", "gfe8f8a4.g8f2.", "aaagfe2e", "o2ao3defga2.",
        "o4dco3fa4.g8f2."},
       {{1, {}}, {2, {}}, {3, {}}, {4, {}}, {5, {}}, {6, {}}, {1, {}}, {7, {}}}},
      // It Came Upon the Midnight Clear
      {{"o3c8ae8g8f8d8cd8c", "c8d8e8f8f8g8a8g2", "c8dd8e8d8c8f2", "a8ao2a8a8b8o3c#8de8f", "a8g8f8e8d8e8d8c2"},
       {{1, {}}, {2, {}}, {1, {}}, {3, {}}, {4, {}}, {5, {}}, {1, {}}, {3, {}}}},
  }};
  return book;
}

orrery::Text music_of(const Carol& carol, const MusicCall& call) {
  orrery::Text music;
  if (call.phrase > 0) music = carol.phrases.at(static_cast<std::size_t>(call.phrase - 1));
  return music + call.text;
}

}  // namespace carols
