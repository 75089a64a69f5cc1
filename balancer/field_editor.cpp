// The one-line field editor through which every value is typed: overwrite,
// move within the field, delete and insert, with the help box shown.
#include <algorithm>
#include <string>

#include "balancer/balancer.h"
#include "balancer/texts.h"

namespace balancer {
namespace {

// Edits one value in place on the screen, a key at a time, until Enter. ask puts the row, the
// columns and the starting text into the Ledger, and edit_field leaves the outcome in
// field_result. The cursor column minus the first column gives the position in the text, which
// ties the screen to the entry. Arrow and insert keys arrive as two characters, the first a zero
// byte, so these constants need an explicit length.
const Text backspace_key = "\b";
const Text left_key = Text("\0K", 2);
const Text right_key = Text("\0M", 2);
const Text insert_key = Text("\0R", 2);

}  // namespace

void Balancer::edit_field() {
  state.field_result = state.field_initial;
  state.underscores = Text(40, '_');
  const int row = orrery::round_int(state.field_row);
  const int first_col = orrery::round_int(state.field_col);
  const int end_col = orrery::round_int(state.field_end);
  // The end column is exclusive and the field must hold at least one character. Bad limits end the
  // program before anything is drawn.
  if (first_col > 39 || end_col > 40 || end_col - first_col < 1) {
    rt_.print_line("?illegal field error");
    buzz();
    rt_.end_program();
  }
  show_help();
  rt_.locate(row);
  rt_.set_cursor(true, 3, 7);
  rt_.locate({}, first_col);
  rt_.print_text(state.underscores.substr(0, static_cast<std::size_t>(end_col - first_col)));
  rt_.locate({}, first_col);
  rt_.print_text(state.field_initial);
  rt_.locate({}, first_col);

  Text& result = state.field_result;
  for (;;) {
    rt_.set_cursor(true);
    Text key;
    while (key.empty()) key = rt_.poll_key();
    state.field_key = key;
    const int col = rt_.cursor_col();
    const bool moves_back = key == left_key || key == backspace_key;

    if (key == enter_key) {
      // The line end leaves the cursor one row below the field, where echo_on_field_row expects
      // it.
      rt_.print_line();
      return;
    }
    // A field from 27 to 39 takes 12 characters in columns 27 to 38. With the cursor on 39 the
    // field is full, and beyond Enter, tested above, just the two backward keys still work.
    if (col == end_col && !moves_back) {
      buzz();
      continue;
    }
    if (col == first_col && moves_back) continue;
    // The character is read from the screen, not from the entry, so this key can bring back one
    // that the left arrow dropped from the entry. An underscore marks an empty place, with nothing
    // to take over.
    if (key == right_key) {
      const int shown = rt_.screen_char(rt_.cursor_row(), col);
      if (shown == '_' || col == 1) {
        buzz();
        continue;
      }
      // Taken over exactly like a typed character.
      key = Text(1, static_cast<char>(shown));
    } else if (key == left_key && result.size() == 1) {
      // The character stays on the screen but leaves the entry.
      rt_.locate(row, col - 1);
      result.clear();
      continue;
    } else if (key == backspace_key && result.size() == 1) {
      rt_.locate(row, col - 1);
      rt_.print_text("_");
      rt_.locate(row, col - 1);
      result.clear();
      continue;
    } else if (moves_back && result.empty()) {
      continue;
    } else if (key == left_key) {
      rt_.locate(row, col - 1);
      continue;
    } else if (key == backspace_key) {
      // Deletes the character left of the cursor and closes the gap. In "1234" from column 22 with
      // the cursor on 24, offset 1 goes, "34_" is printed from column 23, and the underscore
      // covers the old last character.
      const int new_col = col - 1;
      rt_.locate(row, new_col);
      state.field_offset = static_cast<float>(new_col - first_col);
      const std::size_t offset = slot(state.field_offset);
      if (offset < result.size()) result.erase(offset, 1);
      const Text tail = offset < result.size() ? result.substr(offset) : Text();
      rt_.print_text(tail + "_");
      rt_.locate(row, new_col);
      continue;
    } else if (key == insert_key) {
      if (result.empty()) continue;
      state.field_offset = static_cast<float>(col - first_col);
      // Capped at the length, since inserting beyond the end of the text would throw.
      const std::size_t offset = std::min(slot(state.field_offset), result.size());
      result.insert(offset, 1, ' ');
      rt_.print_text(result.substr(offset));
      rt_.locate(row, col);
      continue;
    }
    // Only a typed character is left: one character not below a blank.
    if (key.size() != 1 || static_cast<unsigned char>(key[0]) < ' ') continue;
    state.field_offset = static_cast<float>(col - first_col);
    const std::size_t offset = slot(state.field_offset);
    rt_.print_text(key);
    // At the end of the text the character is appended; further left it replaces the one under the
    // cursor, so typing 5 over "100.00" gives "500.00".
    if (result.size() <= offset) {
      result += key;
    } else {
      result[offset] = key[0];
    }
  }
}

}  // namespace balancer
