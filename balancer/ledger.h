// Everything balancer keeps in memory, under one roof, so that "Re-run
// program" can throw it all away with one assignment of a fresh Ledger.
#pragma once

#include <array>
#include <cstddef>

#include "platform/base/numbers.h"
#include "platform/base/types.h"

namespace balancer {

using orrery::Text;

// How many deposits and checks the lists hold.
inline constexpr std::size_t deposit_limit = 50;
inline constexpr std::size_t check_limit = 100;
// Slot 0 of each table is never used; the slot after the last entry (51,
// 101) is never written, so a full list still ends in an empty slot.
inline constexpr std::size_t deposit_slots = deposit_limit + 2;
inline constexpr std::size_t check_slots = check_limit + 2;

struct Ledger {
  // Constants, set at start-up.
  float max_deposits = 0;
  float max_checks = 0;
  Text amount_chars;
  Text line_break;
  Text numbers_only_message;
  Text no_commas_message;
  std::array<Text, 2> id_limit_lines{};

  // Entry tables.
  std::array<Text, deposit_slots> deposit_dates{};
  std::array<Text, deposit_slots> deposit_amounts{};
  std::array<float, deposit_slots> deposit_values{};
  std::array<Text, check_slots> check_ids{};
  std::array<Text, check_slots> check_amounts{};
  std::array<float, check_slots> check_values{};

  // Single values.
  Text statement_date;
  Text statement_balance;
  Text checkbook_balance;
  float deposit_index = 0;
  float check_index = 0;
  float deposit_total = 0;
  float check_total = 0;
  Text check_total_text;
  float menu_row = 0;
  std::array<Text, 11> help_texts{};
  float help_number = 0;

  // Inputs and output of the field editor, and its working values.
  float field_row = 0;
  float field_col = 0;
  float field_end = 0;
  Text field_initial;
  Text field_result;
  Text underscores;
  Text field_key;
  float field_offset = 0;

  Text amount_text;
  Text key_pressed;
  Text centre_text;
  float loop_count = 0;

  // Working values of the summary.
  Text deposit_total_text;
  float total_balance = 0;
  Text total_balance_text;
  float calculated_balance = 0;
  Text calculated_text;
  float checkbook_value = 0;
  float difference = 0;
  Text difference_text;

  // The final options menu.
  float menu_key_code = 0;

  // Working copies of the review; they keep their contents between reviews.
  Text new_statement_balance;
  std::array<Text, deposit_slots> new_dates{};
  std::array<Text, deposit_slots> new_deposit_amounts{};
  std::array<Text, check_slots> new_check_ids{};
  std::array<Text, check_slots> new_check_amounts{};
  Text new_checkbook_balance;
  float review_deposit_total = 0;
  float review_check_total = 0;

  // Whether file 1 is open on the printer, so that a failed job can be
  // closed before the menu comes back.
  bool printer_open = false;
};

// The table slot a number selects.
inline std::size_t slot(float index) {
  const int rounded = orrery::round_int(index);
  return rounded < 0 ? 0 : static_cast<std::size_t>(rounded);
}

}  // namespace balancer
