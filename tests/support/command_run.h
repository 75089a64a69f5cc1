// Runs a command as a separate process, without a shell, and collects its
// exit status and what it wrote: for the tests of the installation, the
// tools and the programs in tmux.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace orrery::testing {

struct CommandResult {
  int status = -1;  // the exit code, or -1 when the command did not exit
  std::string out;
  std::string err;
};

// args[0] is looked for on PATH. The command runs in folder (empty: this
// process's own), with no standard input and this process's environment
// plus env.
CommandResult run_command(const std::vector<std::string>& args, const std::string& folder = {},
                          const std::map<std::string, std::string>& env = {});

// A whole file's bytes; empty when it cannot be read.
std::string file_text(const std::filesystem::path& path);

// Whether the process has ended: gone, or a zombie that nobody is left to
// reap.
bool process_ended(int pid);

}  // namespace orrery::testing
