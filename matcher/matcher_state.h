// Everything matcher keeps while it runs: the quiz catalogue, the quiz table,
// the deal and the positions of the screens, under the names of the design.
#pragma once

#include <array>
#include <cstddef>

#include "platform/base/types.h"

namespace matcher {

using orrery::Text;

inline constexpr int max_quizzes = 12;
inline constexpr int max_items = 20;

// Widths of the screen fields that texts are cut to when shown.
inline constexpr int item_width = 20;
inline constexpr int answer_width = 19;
inline constexpr int heading_width = 20;
inline constexpr int quiz_name_width = 31;

// A table numbered from 1, as the routines count. An index outside 1 to
// Capacity is a fault of the program and stops it rather than writing past
// the table.
template <typename T, std::size_t Capacity>
class Entries {
 public:
  T& operator[](int k) { return values_.at(slot(k)); }
  const T& operator[](int k) const { return values_.at(slot(k)); }
  static constexpr int capacity() { return static_cast<int>(Capacity); }

 private:
  static std::size_t slot(int k) { return static_cast<std::size_t>(k - 1); }
  std::array<T, Capacity> values_{};
};

struct MatcherState {
  // Keys and the selection screen's mark.
  float key_code = 0;
  float saved_row = 6;
  float saved_col = 10;
  float saved_index = 1;
  float mark_row = 6;
  float mark_col = 10;
  float mark_index = 1;
  float first_row = 6;
  float last_row = 6;

  // The catalogue.
  float quiz_count = 0;
  Entries<Text, max_quizzes> quiz_names;
  Entries<Text, max_quizzes> quiz_files;
  Text quiz_file;

  // The quiz table.
  Text item_heading;
  Text answer_heading;
  float item_count = 0;
  Entries<Text, max_items> items;
  Entries<Text, max_items> answers;
  Entries<Text, max_items> placed;
  Entries<float, max_items> index_list;

  // The board.
  float board_pos = 1;
  Text held_answer;
  float held_from = 1;

  // Scoring.
  float missed_count = 0;
  float missed_percent = 0;
};

}  // namespace matcher
