// The screen's rows as text, with the reverse-video run that marks an item.
#include "platform/backends/web/screen_text.h"

#include "platform/base/adapter_colours.h"
#include "platform/base/codepage437.h"

namespace orrery {
namespace {

// The weights add up to 10000, so the result serves only to compare two colours and stays in whole
// numbers.
int brightness(int colour) {
  const RgbColour& rgb = adapter_colours[static_cast<std::size_t>(colour & 15)];
  return 2126 * rgb.red + 7152 * rgb.green + 722 * rgb.blue;
}

// The mask 7 leaves out the attribute's top bit: 0x70 gives background 7 over character colour 0,
// which is reverse, while a black background never is.
bool is_reverse(const Cell& cell) {
  const int background = (cell.attr >> 4) & 7;
  return background != 0 && brightness(background) > brightness(cell.attr & 15);
}

bool is_blank(std::uint8_t ch) { return ch == ' ' || ch == 0 || ch == 255; }

}  // namespace

ScreenText screen_text(const Frame& frame) {
  ScreenText rows;
  const int width = frame.width;
  for (int row = 1; row <= screen_rows; ++row) {
    ScreenTextRow& out = rows[static_cast<std::size_t>(row - 1)];
    int last = 0;  // the last column holding a character
    for (int col = 1; col <= width; ++col) {
      if (!is_blank(frame.cell(row, col).ch)) last = col;
    }
    // Blanks before the last character become spaces, so that each character's place in the text
    // stays its column less one.
    for (int col = 1; col <= last; ++col) {
      const std::uint8_t ch = frame.cell(row, col).ch;
      append_utf8(out.text, is_blank(ch) ? U' ' : cp437_to_unicode(ch));
    }
    if (frame.mode != 0) continue;
    // The first run that qualifies ends the search; a rejected one leaves col just past it.
    for (int col = 1; col <= width && out.selected_from < 0;) {
      if (!is_reverse(frame.cell(row, col))) {
        ++col;
        continue;
      }
      const int from = col;
      bool holds_text = false;
      for (; col <= width && is_reverse(frame.cell(row, col)); ++col) {
        holds_text = holds_text || !is_blank(frame.cell(row, col).ch);
      }
      // Reverse columns 5 to 9 leave col at 10 and give [4, 9), which can reach past the trimmed
      // text.
      if (holds_text && col - from < width) {
        out.selected_from = from - 1;
        out.selected_to = col - 1;
      }
    }
  }
  return rows;
}

}  // namespace orrery
