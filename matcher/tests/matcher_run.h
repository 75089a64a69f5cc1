// Running matcher in script mode on quiz files made by the test, and
// reading the matching board back from a dump.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/script_run.h"

namespace matcher_test {

using Pairs = std::vector<std::pair<std::string, std::string>>;
using Files = std::map<std::string, std::string>;

// The lines, each ended by CR LF as DOS writes them.
std::string crlf(const std::vector<std::string>& lines);

// A quiz file: the two headings, the count, then item and answer lines.
std::string quiz_text(const std::string& item_heading, const std::string& answer_heading, const Pairs& pairs);

// A catalogue listing (name, file) pairs, each on one line; a name with a
// comma is quoted.
std::string catalogue_text(const Pairs& quizzes);

// Runs matcher with these files in its folder and no disk folder to fall
// back on, at a fixed clock so that the deal is the same on every run.
orrery::testing::ScriptResult run_matcher(const std::string& keys, const Files& files,
                                          const std::string& clock = "43200");

// The answers standing on the board's rows 3 to n + 2 (columns 21 to 39).
std::vector<std::string> board_answers(const orrery::testing::Dump& dump, int n);

// The row whose column `col` shows the marked look (black on white).
int marked_row(const orrery::testing::Dump& dump, int col, int first_row, int last_row);

// Keys that, from the mark on position 1 while browsing, exchange the
// answers of positions from and to.
std::string exchange_keys(int from, int to);

// Keys that turn the arrangement `from` into `to` by exchanges (both hold
// the same answers).
std::string arrange_keys(std::vector<std::string> from, const std::vector<std::string>& to);

// A fixed quiz of eight cities and their rivers.
const Pairs& eight_rivers();
std::vector<std::string> answers_of(const Pairs& pairs);

}  // namespace matcher_test
