// Script-mode runs of carols for its end-to-end tests.
#include "carols/tests/carols_run.h"

namespace carols_test {

orrery::testing::ScriptResult run_carols(const std::string& keys, const orrery::testing::RunOptions& options) {
  return orrery::testing::run_script(CAROLS_PATH, keys, options);
}

std::vector<std::string> cells_of(const std::string& row) {
  std::vector<std::string> cells;
  for (std::size_t i = 0; i < row.size();) {
    const auto lead = static_cast<unsigned char>(row[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    cells.push_back(row.substr(i, length));
    i += length;
  }
  return cells;
}

std::vector<int> lit_title_rows(const orrery::testing::Dump& dump) {
  std::vector<int> rows;
  for (int row = 10; row <= 16; ++row)
    if (dump.attribute(row, 40) == 0x09) rows.push_back(row);
  return rows;
}

std::vector<std::string> events_between(const orrery::testing::ScriptResult& run, const std::string& from,
                                        const std::string& to) {
  const std::vector<std::string> events = run.events();
  std::vector<std::string> picked;
  bool started = from.empty();
  for (const std::string& event : events) {
    if (!started && event.starts_with(from)) started = true;
    if (!started) continue;
    if (!to.empty() && event.starts_with(to) && !picked.empty()) break;
    picked.push_back(event);
  }
  return picked;
}

}  // namespace carols_test
