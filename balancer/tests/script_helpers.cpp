// Key-script building blocks and small readers of dumps for balancer's tests.
#include "balancer/tests/script_helpers.h"

namespace balancer::testing {

ScriptResult run_balancer(const std::string& keys, const RunOptions& options) {
  return orrery::testing::run_script(BALANCER_PATH, keys, options);
}

std::string typed(const std::string& text) {
  std::string quoted = "\"";
  for (const char ch : text) {
    if (ch == '"' || ch == '\\') quoted += '\\';
    quoted += ch;
  }
  return quoted + "\"";
}

// Each entry is typed half a second after the one before, longer than the
// program's own pause after an entry, as a person types: keys for a whole
// list pressed at one moment would overflow the keyboard buffer.
std::string entry(const std::string& text) {
  return text.empty() ? std::string(" wait:500 Enter\n") : " wait:500 " + typed(text) + " Enter\n";
}

Reconciliation balanced_example() {
  Reconciliation r;
  r.deposits = {{"3/12", "250.00"}, {"3/30", "100.5"}};
  r.checks = {{"101", "75.25"}, {"102", "24.75"}};
  return r;
}

std::string keys_to_summary(const Reconciliation& r) {
  std::string keys = "Enter  # past the title screen\n";
  keys += entry(r.statement_date) + entry(r.statement_balance);
  for (const auto& [date, amount] : r.deposits) keys += entry(date) + entry(amount);
  if (r.deposits.size() < 50) keys += entry("");
  for (const auto& [id, amount] : r.checks) keys += entry(id) + entry(amount);
  if (r.checks.size() < 100) keys += entry("");
  keys += entry(r.checkbook_balance);
  return keys;
}

std::string keys_to_menu(const Reconciliation& r) { return keys_to_summary(r) + through_summary; }

int tone_count(const ScriptResult& result) {
  int count = 0;
  for (const std::string& event : result.events()) {
    if (event.rfind("tone ", 0) == 0) ++count;
  }
  return count;
}

std::string row_from(const Dump& dump, int r, int from) {
  // Rows are UTF-8; the texts the tests look at are plain ASCII.
  const std::string row = dump.trimmed_row(r);
  const auto start = static_cast<std::size_t>(from - 1);
  return start < row.size() ? row.substr(start) : std::string();
}

std::vector<const Dump*> dumps_showing(const ScriptResult& result, const std::string& needle) {
  std::vector<const Dump*> found;
  for (const Dump& dump : result.dumps) {
    if (dump.screen().find(needle) != std::string::npos) found.push_back(&dump);
  }
  return found;
}

}  // namespace balancer::testing

namespace balancer::testing {

std::string amount_line(const std::string& label, const std::string& amount, int end_col) {
  const auto start = static_cast<std::size_t>(end_col) - amount.size();
  std::string line = label;
  if (line.size() < start - 1) line.resize(start - 1, ' ');
  return line + amount;
}

}  // namespace balancer::testing

namespace balancer::testing {

std::string screen_text(const Dump& dump) {
  std::string text = dump.screen();
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return text;
}

}  // namespace balancer::testing
