// Running a command with a text on its standard input: posix_spawn into a
// process group of its own, then one loop that writes the input, collects
// the error output and watches for the end, all in one poll(2), so that
// neither side can block the other and the back end's interrupt cuts the
// wait short.
#include "platform/core/command_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>

#include "platform/core/command_group.h"
#include "platform/core/interruptible_wait.h"

extern char** environ;

namespace orrery {

namespace {

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// The command, in a process group of its own: Ctrl-C at the terminal
// reaches this program alone, and a command that has to be stopped is
// stopped with everything it started. One that is still running when this
// goes (Ctrl-C, a time limit) is killed and reaped.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {
    fd_ = static_cast<int>(::syscall(SYS_pidfd_open, pid, 0));
    running_command_group.store(pid);
  }
  ~Child() {
    if (pid_ > 0) {
      ::kill(-pid_, SIGKILL);
      reap(true);
    }
    if (fd_ >= 0) ::close(fd_);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  bool running() const { return pid_ > 0; }
  // Readable once the command has ended; -1 where the kernel lacks it.
  int exit_fd() const { return fd_; }
  int status() const { return status_; }

  // Collects the command's status if it has ended (or waits for it).
  void reap(bool wait) {
    if (pid_ <= 0) return;
    int status = 0;
    pid_t done = 0;
    do {
      done = ::waitpid(pid_, &status, wait ? 0 : WNOHANG);
    } while (done < 0 && errno == EINTR);
    if (done == pid_ || (done < 0 && errno == ECHILD)) {
      status_ = status;
      running_command_group.store(0);
      pid_ = 0;
    }
  }

 private:
  pid_t pid_ = 0;
  int fd_ = -1;
  int status_ = 0;
};

// One read of the command's error output; false once there is no more
// to come.
bool read_some(Fd& errors, std::string& error_text) {
  char buffer[4096];
  const ssize_t n = ::read(errors.get(), buffer, sizeof buffer);
  if (n > 0) {
    if (error_text.size() < 65536) error_text.append(buffer, static_cast<std::size_t>(n));
    return true;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) errors.reset();
  return false;
}

void read_available(Fd& errors, std::string& error_text) {
  while (errors.get() >= 0) {
    pollfd ready{errors.get(), POLLIN, 0};
    if (::poll(&ready, 1, 0) <= 0 || !read_some(errors, error_text)) break;
  }
}

// How often the end of a command is looked for where it cannot be waited
// for in poll(2).
constexpr double exit_check_ms = 50;

// Writes text to the command's input while collecting its error output, so
// that neither side can block the other, until the command has ended. The
// command has timeout_ms from its last progress in reading its input, and
// then timeout_ms from the end of its input, to finish. False when it did
// not.
bool exchange(Child& child, Fd& input, Fd& errors, const std::string& text, std::string& error_text,
              double timeout_ms, const WaitInterrupt& interrupt) {
  std::size_t written = 0;
  if (text.empty()) input.reset();
  double deadline_ms = monotonic_ms() + timeout_ms;
  for (;;) {
    child.reap(false);
    if (!child.running()) {
      // What it wrote before it ended; a program it left running may hold
      // the pipe open, and is not waited for.
      read_available(errors, error_text);
      break;
    }
    const double left_ms = deadline_ms - monotonic_ms();
    if (left_ms <= 0) return false;
    std::array<pollfd, 3> fds = {{{errors.get(), POLLIN, 0},
                                  {input.get(), POLLOUT, 0},
                                  {child.running() ? child.exit_fd() : -1, POLLIN, 0}}};
    double wait_ms = left_ms;
    if (child.running() && child.exit_fd() < 0) wait_ms = std::min(wait_ms, exit_check_ms);
    if (poll_interruptible(fds, wait_ms, interrupt) < 0) return false;
    if (input.get() >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = ::write(input.get(), text.data() + written, text.size() - written);
      if (n > 0) {
        written += static_cast<std::size_t>(n);
        deadline_ms = monotonic_ms() + timeout_ms;
      }
      // EPIPE: the command stopped reading; its exit status tells the rest.
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == text.size()) {
        input.reset();
        deadline_ms = monotonic_ms() + timeout_ms;
      }
    }
    if (errors.get() >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) read_some(errors, error_text);
  }
  input.reset();
  return true;
}

}  // namespace

CommandRun run_with_input(const std::vector<std::string>& words, const std::string& text, double timeout_ms,
                          const WaitInterrupt& interrupt) {
  CommandRun run;
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  int input_pipe[2] = {-1, -1};
  int error_pipe[2] = {-1, -1};
  if (::pipe2(input_pipe, O_CLOEXEC) != 0) {
    run.start_error = errno;
    return run;
  }
  Fd input_read(input_pipe[0]), input_write(input_pipe[1]);
  if (::pipe2(error_pipe, O_CLOEXEC) != 0) {
    run.start_error = errno;
    return run;
  }
  Fd error_read(error_pipe[0]), error_write(error_pipe[1]);
  ::fcntl(input_write.get(), F_SETFL, O_NONBLOCK);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input_read.get(), 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, error_write.get(), 2);
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // Signals wait from before the command starts until its group is noted:
  // an ending signal in between would leave the command running without
  // its program. The command itself starts with the mask as it was.
  sigset_t every_signal, old_mask;
  sigfillset(&every_signal);
  pthread_sigmask(SIG_BLOCK, &every_signal, &old_mask);
  posix_spawnattr_setsigmask(&attributes, &old_mask);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  posix_spawnattr_setpgroup(&attributes, 0);
  pid_t pid = 0;
  const int spawn_error = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error != 0) {
    pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
    run.start_error = spawn_error;
    return run;
  }
  Child child(pid);
  pthread_sigmask(SIG_SETMASK, &old_mask, nullptr);
  input_read.reset();
  error_write.reset();

  {
    const IgnoreSigpipe ignore;
    run.finished = exchange(child, input_write, error_read, text, run.error_output, timeout_ms, interrupt);
  }
  run.status = child.status();
  return run;
}

}  // namespace orrery
