// The fifteen rows of the tree, top first: the star, the branches, the seven
// titles and the trunk, in code page 437.
#pragma once

#include <array>

#include "platform/base/types.h"

namespace carols {

inline constexpr int tree_row_count = 15;

// The tree row that carries the title of the first carol, and of the last.
inline constexpr int first_title_row = 6;
inline constexpr int last_title_row = 12;

const std::array<orrery::Text, tree_row_count>& tree_rows();

// Where a tree row stands: centred on column 40, row 4 downwards.
int tree_row_screen_row(int index);
int tree_row_first_col(int index);

}  // namespace carols
