// Helpers of the core's unit tests.
#include "platform/tests/test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/base/keyboard_layout.h"

namespace orrery::testing {

void TestRun::type(const std::string& text) {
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
    out += line + "\n";
  }
  return out;
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "orrery-core-XXXXXX").string();
  const char* made = ::mkdtemp(pattern.data());
  if (made == nullptr) throw std::runtime_error("cannot make a temporary folder");
  path_ = made;
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TempFolder::~TempFolder() {
  std::error_code error;
  std::filesystem::current_path(previous_, error);
  std::filesystem::remove_all(path_, error);
}

void TempFolder::write(const std::string& name, const std::string& contents) const {
  std::filesystem::create_directories((path_ / name).parent_path());
  std::ofstream(path_ / name, std::ios::binary) << contents;
}

std::string TempFolder::read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

}  // namespace orrery::testing
