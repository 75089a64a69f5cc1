// The window tests' X server and the programs they run on it.
#include "tests/support/x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <thread>

#include "tests/support/command_run.h"
#include "tests/support/x_client.h"

extern char** environ;

namespace orrery::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Generous: the sanitizer build starts slowly on a loaded machine. Every
// wait polls for its condition and ends as soon as it holds.
constexpr auto patience = 30s;

}  // namespace

// Forks the tool with its output on a pipe and reads until the pipe ends or the time is up. The
// status is -1 when no pipe could be made or a signal ended the tool, and 127 when it could not be
// executed; output read before a kill is kept.
ToolRun run_on_display(const std::vector<std::string>& args, const std::string& display) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDERR_FILENO);
    setenv("DISPLAY", display.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    // Not exit: the child must not run the test program's exit handlers or flush its copied
    // buffers.
    _exit(127);
  }
  // If the parent kept this end open, read would never see the end of the output.
  close(fds[1]);
  // A tool that hangs is stopped, so that the test fails or tries again
  // instead of hanging.
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  ToolRun result;
  char buffer[65536];
  pollfd output{fds[0], POLLIN, 0};
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      kill(pid, SIGKILL);
      break;
    }
    // A timeout or an interrupted poll goes round again, and the deadline check above decides.
    if (poll(&output, 1, static_cast<int>(left.count())) <= 0) continue;
    const ssize_t count = read(fds[0], buffer, sizeof buffer);
    if (count <= 0) break;
    result.output.append(buffer, static_cast<std::size_t>(count));
  }
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

bool tool_present(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (!folder.empty() && access((fs::path(folder) / name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

WindowManager::WindowManager(const std::string& display) {
  pid_ = fork();
  if (pid_ == 0) {
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    setenv("DISPLAY", display.c_str(), 1);
    execlp("openbox", "openbox", "--sm-disable", nullptr);
    _exit(127);
  }
  // xprop prints a window id here once a window manager has set the property. If openbox cannot be
  // executed, the child exits and this waits out the full time, leaving ready_ false.
  ready_ = eventually([&] {
    return run_on_display({"xprop", "-root", "_NET_SUPPORTING_WM_CHECK"}, display).output.find("window id") !=
           std::string::npos;
  }, 50ms);
}

WindowManager::~WindowManager() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

Xvfb::Xvfb() {
  int fds[2];
  if (pipe(fds) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(fds[0]);
    const int null = open("/dev/null", O_RDWR);
    dup2(null, STDIN_FILENO);
    dup2(null, STDOUT_FILENO);
    dup2(null, STDERR_FILENO);
    // The pipe's write end stays open across exec, and the server is told its number as text.
    const std::string fd = std::to_string(fds[1]);
    // -noreset: by default the server starts afresh whenever its last client
    // leaves, and refuses the next one for that moment.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x1200x24", "-nolisten", "tcp", "-noreset",
           nullptr);
    _exit(127);
  }
  // With the write end held by the server alone, its death before answering shows as a hang-up
  // instead of a wait to the deadline.
  close(fds[1]);
  std::string number;
  pollfd input{fds[0], POLLIN, 0};
  const auto deadline = std::chrono::steady_clock::now() + patience;
  // Wakes at least every 100 ms to look at the deadline, and takes one byte at a time up to the
  // newline: 9, 9, newline makes the display :99.
  while (std::chrono::steady_clock::now() < deadline && poll(&input, 1, 100) >= 0) {
    if ((input.revents & (POLLIN | POLLHUP)) == 0) continue;
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  // pid_ stays set, so the destructor still stops a server that gave no number.
  if (number.empty()) return;
  // Ready by its own word; the tests start only once a client gets in.
  if (eventually([&] { return display_answers(":" + number); }, 50ms)) display_ = ":" + number;
}

Xvfb::~Xvfb() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

WindowProgram::WindowProgram(const std::string& path, const std::vector<std::string>& args,
                             std::map<std::string, std::string> env) {
  std::map<std::string, std::string> all;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string item = *entry;
    const auto equals = item.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = item.substr(0, equals);
    if (name.rfind("ORRERY_", 0) == 0 || name == "DISPLAY" || name == "WAYLAND_DISPLAY") continue;
    all[name] = item.substr(equals + 1);
  }
  all["ORRERY_DISPLAY"] = "window";
  all["ORRERY_SOUND"] = "off";
  all["SDL_AUDIODRIVER"] = "dummy";
  // SDL and the X libraries keep some memory to the end by design.
  all["LSAN_OPTIONS"] = "print_suppressions=0:suppressions=" ORRERY_WINDOW_LSAN_SUPPRESSIONS;
  for (auto& [name, value] : env) {
    if (value.empty()) {
      all.erase(name);
    } else {
      all[name] = value;
    }
  }
  std::vector<std::string> env_text;
  for (const auto& [name, value] : all) env_text.push_back(name + "=" + value);
  pid_ = fork();
  if (pid_ == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open((folder() / "stdout").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open((folder() / "stderr").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || chdir(folder().c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    std::vector<char*> argv = {const_cast<char*>(path.c_str())};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& item : env_text) envp.push_back(item.data());
    envp.push_back(nullptr);
    execve(path.c_str(), argv.data(), envp.data());
    _exit(127);
  }
}

WindowProgram::~WindowProgram() {
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

std::string WindowProgram::out() const { return file_text(folder() / "stdout"); }
std::string WindowProgram::err() const { return file_text(folder() / "stderr"); }

std::optional<int> WindowProgram::status() {
  // waitpid gives an ended child's status only once, so it is kept for later calls. A program
  // ended by SIGKILL, signal 9, gives 137.
  if (!status_) {
    int raw = 0;
    if (waitpid(pid_, &raw, WNOHANG) == pid_) status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  }
  return status_;
}

std::optional<int> WindowProgram::wait_for_end() {
  eventually([&] { return status().has_value(); }, 20ms);
  return status();
}

}  // namespace orrery::testing
