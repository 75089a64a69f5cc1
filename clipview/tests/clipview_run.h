// Running clipview in script mode on libraries made by the test, and the
// screen it should show, drawn pixel by pixel from the pictures' bits and
// the 8 x 8 font, to compare with its graphics dumps.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace clipview_test {

using Files = std::map<std::string, std::string>;

// A picture record of its own for each k: rows of bits that differ from
// picture to picture and from row to row.
std::string picture_of(int k);

// A name record: the text, blanks after it to 16 bytes.
std::string name_of(const std::string& text);

// The library base's two files: base + ".nam" from the names and base +
// ".dat" from the pictures, each record after the other.
Files library_files(const std::string& base, const std::vector<std::string>& names,
                    const std::vector<std::string>& pictures);

// A library of n pictures named "PICTURE k" with picture_of(k).
Files numbered_library(const std::string& base, int n);

// Runs clipview with these files in its folder, the base name as its
// command line, and no disk folder to fall back on.
orrery::testing::ScriptResult run_clipview(const std::string& keys, const Files& files, const std::string& base);
// The same with these words on the command line.
orrery::testing::ScriptResult run_clipview(const std::string& keys, const Files& files,
                                           const std::vector<std::string>& args);

// The screen as the viewer should draw it: colour digits, 200 rows of 320.
class ExpectedScreen {
 public:
  ExpectedScreen();
  // Characters of code page 437 from a text row and column (1-based), each
  // its glyph in colour 3 on colour 0.
  void text(int row, int col, const std::string& cp437);
  // A picture record with its top-left pixel at (x, y): 1 bits colour 3.
  void picture(int x, int y, const std::string& record);
  // The banners and the header for this base name and count.
  void banners_and_header(const std::string& base, int count);
  // Picture n (1-9) of a page with its label.
  void page_picture(int n, const std::string& name, const std::string& record);
  void prompt();  // "Press a key."
  void clear_box(int x1, int y1, int x2, int y2);

  // "" when the dump shows this screen; else where and how it differs.
  std::string differences(const orrery::testing::Dump& dump) const;

 private:
  std::vector<std::string> rows_;
};

}  // namespace clipview_test
