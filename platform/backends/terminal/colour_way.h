// How the terminal is told the adapter's colours: by 24-bit values, by the
// nearest fixed colours of the 256-colour palette, or by the 16 indexed
// colours. The terminal's palette itself is never changed.
#pragma once

#include <string>

#include "platform/base/settings.h"

namespace orrery {

enum class ColourWay {
  truecolor,   // 38;2;R;G;B: the adapter's exact values
  palette256,  // 38;5;N with N from 16 to 255, whose values are fixed
  palette16,   // 30-37 and 90-97: the terminal's own 16 colours
  palette8,    // 30-37, bright foregrounds bold: terminals of 8 colours
  monochrome,  // bold and reverse only
};

// What is known of the terminal when the way is chosen.
struct ColourHints {
  Colours forced = Colours::automatic;  // ORRERY_COLORS: automatic to detect
  std::string colorterm;  // the COLORTERM variable
  bool direct_flag = false;  // terminfo RGB or Tc
  int colours = 0;           // terminfo colors; 0 or less for none
};

ColourWay choose_colour_way(const ColourHints& hints);

// The nearest colour to 0xRRGGBB among entries 16 to 255 of the standard
// 256-colour palette (a 6 x 6 x 6 cube and a ramp of 24 greys). Entries 0
// to 15 are left out: terminals let users change them.
int nearest_palette256(int rgb);

// The whole select-graphic-rendition sequence for a cell: attributes reset,
// then foreground (adapter colour 0-15), background (0-15) and, when blink
// is set, the blink attribute.
std::string pen_sequence(ColourWay way, int foreground, int background, bool blink);

}  // namespace orrery
