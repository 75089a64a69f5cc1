// Running carols in script mode, and reading its screen back cell by cell.
#pragma once

#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace carols_test {

orrery::testing::ScriptResult run_carols(const std::string& keys, const orrery::testing::RunOptions& options = {});

// The characters of a dump row, one UTF-8 sequence each.
std::vector<std::string> cells_of(const std::string& row);

// The screen rows (10 to 16) whose title is lit in light blue.
std::vector<int> lit_title_rows(const orrery::testing::Dump& dump);

// A log line as its time and its event.
struct Event {
  long long time_ms = 0;
  std::string event;
};

// The events logged from from_ms up to but not including to_ms.
std::vector<Event> events_between(const orrery::testing::ScriptResult& run, long long from_ms, long long to_ms);

// The events as "T event" lines, for comparing and for failure messages.
std::vector<std::string> lines_of(const std::vector<Event>& events);

}  // namespace carols_test
