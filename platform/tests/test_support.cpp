// Helpers of the core's unit tests.
#include "platform/tests/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/keyboard_layout.h"

namespace orrery::testing {

// Sets up a Runtime over a recording back end, feeds it key presses, and turns thrown failures and
// screen cells into strings that a test can compare.
void TestRun::type(const std::string& text) {
  // Through uint8_t, so that a character above 127 doesn't arrive negative where char is signed.
  for (const char ch : text) press(character_key(static_cast<std::uint8_t>(ch)));
}

std::string failure_of(const std::function<void()>& action) {
  try {
    action();
  } catch (const Failure& failure) {
    return failure.what();
  }
  return "(no failure)";
}

TestRun make_run(Settings settings, Text command_text) {
  auto backend = std::make_unique<RecordingBackend>();
  TestRun run;
  // Taken before the move below, which leaves the unique_ptr null.
  run.backend = backend.get();
  run.runtime = std::make_unique<Runtime>(std::move(backend), std::move(settings), std::move(command_text));
  return run;
}

std::string screen_text(const Frame& frame, int first_row, int last_row) {
  std::string out;
  for (int row = first_row; row <= last_row; ++row) {
    std::string line;
    for (int col = 1; col <= frame.width; ++col) line += static_cast<char>(frame.cell(row, col).ch);
    while (!line.empty() && line.back() == ' ') line.pop_back();
    // A blank row still gives its line break, so line numbers match rows.
    out += line + "\n";
  }
  return out;
}

}  // namespace orrery::testing
