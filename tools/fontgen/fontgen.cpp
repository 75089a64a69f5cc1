// Renders the 256 characters of code page 437 from a TrueType conversion of
// an adapter's ROM font into a C++ table of one byte per pixel row, leftmost
// pixel in the top bit. Run at build time, so that the tree holds no copy of
// the font.
//
// usage: fontgen OUTPUT.cpp NAME FONT.ttf HEIGHT_PX ASCENT_PX [NAME FONT.ttf HEIGHT_PX ASCENT_PX ...]
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/base/codepage437.h"

namespace {

[[noreturn]] void fail(const std::string& message) {
  std::fprintf(stderr, "fontgen: %s\n", message.c_str());
  std::exit(1);
}

// The glyph rows of every character, 8 pixels wide and height_px high.
std::vector<unsigned> render(FT_Library library, const std::string& path, int height_px, int ascent_px) {
  FT_Face face = nullptr;
  if (FT_New_Face(library, path.c_str(), 0, &face) != 0) fail("cannot read the font " + path);
  // These fonts draw each ROM pixel as one square pixel at their own size.
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(height_px)) != 0) fail("cannot size " + path);
  std::vector<unsigned> rows(256 * static_cast<std::size_t>(height_px), 0);
  for (int ch = 0; ch < 256; ++ch) {
    const char32_t code = orrery::cp437_to_unicode(static_cast<std::uint8_t>(ch));
    if (code == 0 || code == 0x20 || code == 0xA0) continue;  // blank cells
    const FT_UInt index = FT_Get_Char_Index(face, code);
    if (index == 0) fail(path + " has no glyph for character " + std::to_string(ch));
    if (FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) {
      fail(path + ": cannot render character " + std::to_string(ch));
    }
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_MONO) fail(path + ": not a one-bit rendering");
    for (unsigned y = 0; y < bitmap.rows; ++y) {
      const int cell_row = ascent_px - slot->bitmap_top + static_cast<int>(y);
      if (cell_row < 0 || cell_row >= height_px) continue;
      for (unsigned x = 0; x < bitmap.width; ++x) {
        const int cell_col = slot->bitmap_left + static_cast<int>(x);
        if (cell_col < 0 || cell_col >= 8) continue;
        const unsigned char byte = bitmap.buffer[static_cast<int>(y) * bitmap.pitch + static_cast<int>(x / 8)];
        if ((byte & (0x80u >> (x % 8))) != 0) {
          rows[static_cast<std::size_t>(ch * height_px + cell_row)] |= 0x80u >> cell_col;
        }
      }
    }
  }
  FT_Done_Face(face);
  return rows;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 6 || (argc - 2) % 4 != 0) {
    fail("usage: fontgen OUTPUT.cpp NAME FONT.ttf HEIGHT_PX ASCENT_PX [...]");
  }
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) fail("cannot start FreeType");
  std::ostringstream out;
  out << "// Generated at build time by tools/fontgen from the fonts of Debian's fonts-pc\n"
         "// (CC BY-SA 4.0, see platform/fonts/README.md). Do not edit.\n"
         "#include \"platform/fonts/font.h\"\n\nnamespace orrery {\n";
  for (int arg = 2; arg < argc; arg += 4) {
    const std::string name = argv[arg];
    const int height_px = std::atoi(argv[arg + 2]);
    const int ascent_px = std::atoi(argv[arg + 3]);
    if (height_px <= 0 || height_px > 32) fail("a height of 1 to 32 pixels");
    const std::vector<unsigned> rows = render(library, argv[arg + 1], height_px, ascent_px);
    out << "\nnamespace {\nconstexpr std::uint8_t " << name << "_rows[256 * " << height_px << "] = {";
    for (std::size_t i = 0; i < rows.size(); ++i) {
      out << (i % static_cast<std::size_t>(height_px) == 0 ? "\n   " : "") << " 0x" << std::hex << rows[i] << std::dec
          << ",";
    }
    out << "\n};\n}  // namespace\n\nstd::span<const std::uint8_t> " << name
        << "(std::uint8_t ch) {\n  return {" << name << "_rows + ch * " << height_px << ", " << height_px
        << "};\n}\n";
  }
  out << "\n}  // namespace orrery\n";
  FT_Done_FreeType(library);
  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  if (!file.flush()) fail(std::string("cannot write ") + argv[1]);
  return 0;
}
