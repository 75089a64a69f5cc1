// Script-mode runs of clipview and the screens it should show.
#include "clipview/tests/clipview_run.h"

#include <cstdint>

#include "platform/fonts/font.h"

namespace clipview_test {

// The same k always gives the same 572 bytes (52 rows of 11), so a test can call this again for
// the record it expects instead of keeping it.
std::string picture_of(int k) {
  std::string record(572, '\0');
  // A small linear congruential sequence seeded by k.
  std::uint32_t state = 2654435761u * static_cast<std::uint32_t>(k) + 12345u;
  for (char& byte : record) {
    state = state * 1664525u + 1013904223u;
    // The top byte is taken because the low bits of such a sequence, kept modulo 2 to the 32nd,
    // repeat after short periods.
    byte = static_cast<char>(state >> 24);
  }
  return record;
}

// Longer text is cut to 16 bytes first, so the resize only ever pads: "PICTURE 1" has 9 bytes and
// gets 7 blanks.
std::string name_of(const std::string& text) {
  std::string record = text.substr(0, 16);
  record.resize(16, ' ');
  return record;
}

Files library_files(const std::string& base, const std::vector<std::string>& names,
                    const std::vector<std::string>& pictures) {
  // Both entries are made before any record is added, so a library with no names or pictures still
  // has its two files, empty. Record sizes are not checked here.
  Files files{{base + ".nam", ""}, {base + ".dat", ""}};
  for (const auto& name : names) files[base + ".nam"] += name;
  for (const auto& picture : pictures) files[base + ".dat"] += picture;
  return files;
}

Files numbered_library(const std::string& base, int n) {
  std::vector<std::string> names;
  std::vector<std::string> pictures;
  for (int k = 1; k <= n; ++k) {
    names.push_back(name_of("PICTURE " + std::to_string(k)));
    pictures.push_back(picture_of(k));
  }
  return library_files(base, names, pictures);
}

orrery::testing::ScriptResult run_clipview(const std::string& keys, const Files& files, const std::string& base) {
  return run_clipview(keys, files, std::vector<std::string>{base});
}

orrery::testing::ScriptResult run_clipview(const std::string& keys, const Files& files,
                                           const std::vector<std::string>& args) {
  orrery::testing::RunOptions options;
  options.files = files;
  options.args = args;
  // The run's own folder: only the files the test made are there.
  options.disk = ".";
  return orrery::testing::run_script(CLIPVIEW_PATH, keys, options);
}

ExpectedScreen::ExpectedScreen() : rows_(200, std::string(320, '0')) {}

// Sets all 64 pixels of each cell, so blanks wipe what was beneath. Row 10, column 17 starts at
// pixel (128, 72). Text past the screen's edge throws from at() rather than wrapping.
void ExpectedScreen::text(int row, int col, const std::string& cp437) {
  for (std::size_t i = 0; i < cp437.size(); ++i) {
    // Through the unsigned type, codes from 128 up stay positive.
    const auto glyph = orrery::glyph_8x8(static_cast<std::uint8_t>(cp437[i]));
    const int x0 = 8 * (col - 1 + static_cast<int>(i));
    const int y0 = 8 * (row - 1);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        rows_.at(static_cast<std::size_t>(y0 + y)).at(static_cast<std::size_t>(x0 + x)) =
            (glyph[static_cast<std::size_t>(y)] & (0x80u >> x)) != 0 ? '3' : '0';
  }
}

void ExpectedScreen::picture(int x0, int y0, const std::string& record) {
  for (int y = 0; y < 52; ++y)
    for (int x = 0; x < 88; ++x) {
      // Eleven bytes make a row and the highest bit is the leftmost pixel: pixel (10, 2) is in
      // byte 11 * 2 + 1 = 23, under mask 0x20.
      const auto byte = static_cast<unsigned char>(record.at(static_cast<std::size_t>(11 * y + x / 8)));
      rows_.at(static_cast<std::size_t>(y0 + y)).at(static_cast<std::size_t>(x0 + x)) =
          (byte & (0x80u >> (x % 8))) != 0 ? '3' : '0';
    }
}

void ExpectedScreen::banners_and_header(const std::string& base, int count) {
  const std::string first = "Orrery's";
  const std::string second = "Picturama";
  for (std::size_t i = 0; i < first.size(); ++i) text(static_cast<int>(i) + 1, 1, first.substr(i, 1));
  for (std::size_t i = 0; i < second.size(); ++i) text(static_cast<int>(i) + 1, 3, second.substr(i, 1));
  // For the base name SAMPLE the count starts at column 13: six letters from column 5, then two
  // blanks.
  text(1, 5, base + "  " + std::to_string(count) + " images");
}

void ExpectedScreen::page_picture(int n, const std::string& name, const std::string& record) {
  // The page's layout: the picture's top-left pixel, its label's row and
  // first column.
  static constexpr struct {
    int x, y, row, col;
  } layout[] = {
      {32, 17, 2, 5},   {128, 17, 2, 17},   {224, 17, 2, 29},    //
      {32, 81, 10, 5},  {128, 81, 10, 17},  {224, 81, 10, 29},   //
      {32, 145, 18, 5}, {128, 145, 18, 17}, {224, 145, 18, 29},  //
  };
  // n counts from 1 and is not checked, so it must stay within 1 to 9.
  const auto& at = layout[n - 1];
  // Eleven characters of 8 pixels are 88 pixels, just the picture's width. The label's row ends
  // above the picture: row 2 covers y 8 to 15, and the picture starts at 17.
  text(at.row, at.col, name.substr(0, 11));
  picture(at.x, at.y, record);
}

void ExpectedScreen::prompt() { text(1, 25, "Press a key."); }

// Both corners belong to the box, as in the viewer's own clearing, so the furthest corner is (319,
// 199).
void ExpectedScreen::clear_box(int x1, int y1, int x2, int y2) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) rows_.at(static_cast<std::size_t>(y)).at(static_cast<std::size_t>(x)) = '0';
}

std::string ExpectedScreen::differences(const orrery::testing::Dump& dump) const {
  if (dump.mode != 1) return "dump " + std::to_string(dump.number) + " is in mode " + std::to_string(dump.mode);
  int count = 0;
  std::string first;
  for (std::size_t y = 0; y < rows_.size(); ++y)
    for (std::size_t x = 0; x < 320; ++x) {
      // A dump row that is too short reads as '?', which matches no colour digit and so counts as
      // a difference.
      const char shown = dump.rows.at(y).size() > x ? dump.rows.at(y)[x] : '?';
      if (shown == rows_[y][x]) continue;
      // Counting goes on after the first difference, but only that one is described: pixel (35, 9)
      // is reported as text row 2, column 5.
      if (count++ == 0) {
        first = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + shown + ", not " + rows_[y][x] +
                " (text row " + std::to_string(y / 8 + 1) + ", column " + std::to_string(x / 8 + 1) + ")";
      }
    }
  if (count == 0) return {};
  return std::to_string(count) + " pixels differ in dump " + std::to_string(dump.number) + "; the first: " + first;
}

}  // namespace clipview_test
