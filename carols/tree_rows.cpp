// The tree, as text rows; character 19 is the double exclamation mark that
// decorates the branches.
#include "carols/tree_rows.h"

#include "platform/base/numbers.h"

namespace carols {

// Builds the fifteen rows once, on the first call, and derives each row's screen position from its
// index and byte length. One byte fills one screen column, so length can serve as width.
const std::array<orrery::Text, tree_row_count>& tree_rows() {
  static const std::array<orrery::Text, tree_row_count> rows{
      "\xAE\xAF",
      "/\\",
      "//\\\\",
      "//\x13\x13\\\\",
      "///\x13\x13\\\\\\",
      "///\x13\x13\x13\x13\\\\\\",
      "Silent Night",
      "The First No\x89l",
      "Joy to the World",
      "Angels We have Heard",
      "Oh Come, All Ye Faithful",
      "Oh, Little Town of Bethlehem",
      "It Came Upon the  Midnight Clear",
      "\xCC\xCE\xCE\xB9",
      "\xCD\xCA\xCA\xCA\xCA\xCD",
  };
  return rows;
}

int tree_row_screen_row(int index) { return index + 4; }

int tree_row_first_col(int index) {
  // The 12-character "Silent Night" starts at 40 - 6 = 34.
  const auto length = static_cast<float>(tree_rows().at(static_cast<std::size_t>(index)).size());
  return orrery::round_int(40 - length * 0.5f);
}

}  // namespace carols
