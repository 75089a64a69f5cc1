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

// The log events from the first that starts with `from` on (all when none
// does), up to but without the first that starts with `to`.
std::vector<std::string> events_between(const orrery::testing::ScriptResult& run, const std::string& from,
                                        const std::string& to);

}  // namespace carols_test
