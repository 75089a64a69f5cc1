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
    // The lead byte alone gives the sequence's length: 0xE2, which starts a box character, is
    // below 0xF0, so three bytes make one cell. The row must begin on a character boundary.
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    cells.push_back(row.substr(i, length));
    i += length;
  }
  return cells;
}

std::vector<int> lit_title_rows(const orrery::testing::Dump& dump) {
  std::vector<int> rows;
  // One cell stands for the whole title, and the attribute must match exactly: 0x09 with a
  // background or blink bit added does not count as lit.
  for (int row = 10; row <= 16; ++row)
    if (dump.attribute(row, 40) == 0x09) rows.push_back(row);
  return rows;
}

std::vector<Event> events_between(const orrery::testing::ScriptResult& run, long long from_ms, long long to_ms) {
  std::vector<Event> picked;
  for (const std::string& line : run.log) {
    const auto blank = line.find(' ');
    if (blank == std::string::npos) continue;
    const long long time_ms = std::stoll(line.substr(0, blank));
    // The end is exclusive, so adjoining spans never share an event. "38000 tone 369.99 218.75"
    // splits into 38000 and "tone 369.99 218.75".
    if (time_ms >= from_ms && time_ms < to_ms) picked.push_back({time_ms, line.substr(blank + 1)});
  }
  return picked;
}

std::vector<std::string> lines_of(const std::vector<Event>& events) {
  std::vector<std::string> lines;
  for (const Event& e : events) lines.push_back(std::to_string(e.time_ms) + " " + e.event);
  return lines;
}

}  // namespace carols_test
