// The output goes to temporary files rather than pipes, so that a command
// that writes much to both streams cannot stall on a full pipe.
#include "tests/support/command_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/support/temp_folder.h"

namespace orrery::testing {

// Starts a command with fork and exec, waits for it, and hands back its status and output.
// run_command builds the argument array before the fork, points the child's output streams at
// files in a temporary folder, and reads them with file_text once the child has been reaped.
// process_ended stands apart and works from the process's entry under /proc.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

CommandResult run_command(const std::vector<std::string>& args, const std::string& folder,
                          const std::map<std::string, std::string>& env) {
  const TempFolder outputs;
  const std::string out_path = outputs.file("out");
  const std::string err_path = outputs.file("err");

  // argv points into these copies, so words must not change between this loop and the exec.
  std::vector<std::string> words = args;
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t pid = ::fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = ::open("/dev/null", O_RDONLY);
    const int out = ::open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = ::open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // _exit, unlike exit, leaves the parent's exit handlers and its copied stream buffers alone.
    if (in < 0 || out < 0 || err < 0 || (!folder.empty() && ::chdir(folder.c_str()) != 0)) ::_exit(126);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  CommandResult result;
  // 126 means the child's setup failed, 127 that the exec did.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = file_text(out_path);
  result.err = file_text(err_path);
  return result;
}

bool process_ended(int pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string pid_text, name, state;
  return !(stat >> pid_text >> name >> state) || state == "Z";
}

}  // namespace orrery::testing
