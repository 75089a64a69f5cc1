// Running a command from a test, as the real-terminal tests drive tmux,
// xterm and their tools, and reading back the files it left.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace orrery::testing {

struct Command {
  int status = -1;  // the exit code; -1 when it did not exit by itself
  std::string output;
};

// Runs a command (no shell) and returns its exit status and standard output.
Command run_command(const std::vector<std::string>& args);

// The bytes of a file; empty when it cannot be read.
std::string read_file(const std::filesystem::path& path);

}  // namespace orrery::testing
