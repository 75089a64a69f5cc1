// Signal handlers that only note and write to a pipe: nothing else is safe
// inside a handler.
#include "platform/backends/signal_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <string>
#include <utility>

#include "platform/backends/write_without_blocking.h"
#include "platform/core/command_group.h"
#include "platform/base/failure.h"

namespace orrery {
namespace {

volatile std::sig_atomic_t end_signal_seen = 0;
volatile std::sig_atomic_t resize_seen = 0;
volatile std::sig_atomic_t continue_seen = 0;
volatile std::sig_atomic_t continue_count = 0;
int pipe_read_fd = -1;
int pipe_write_fd = -1;
termios suspend_modes{};
bool suspend_modes_set = false;
std::string suspend_bytes;
termios resume_modes{};
bool resume_modes_set = false;
std::string resume_bytes;
// Set while the program is stopped by the suspend key, off the screen.
volatile std::sig_atomic_t suspended = 0;

// The signals that end a program unless it answers them: the terminal is
// put back before they take effect.
constexpr std::array<int, 13> ending_signals = {SIGQUIT,   SIGUSR1, SIGUSR2, SIGALRM, SIGPIPE, SIGVTALRM, SIGPROF,
                                                SIGXCPU,   SIGXFSZ, SIGPOLL, SIGPWR,  SIGSTKFLT, SIGABRT};
// The faults (a module's file cut short under its mapping raises SIGBUS, say):
// the terminal is put back too, and then the fault is met again by what was
// there before, the sanitizers' report or the system's core dump.
constexpr std::array<int, 6> fault_signals = {SIGBUS, SIGSEGV, SIGFPE, SIGILL, SIGTRAP, SIGSYS};

// The signals answered outside the handler (and the suspend key's), then
// the ending ones and the faults: one list, so that no signal that ends the
// program is left unwatched.
constexpr std::array<int, 6> answered_signals = {SIGINT, SIGTERM, SIGHUP, SIGWINCH, SIGTSTP, SIGCONT};
constexpr auto watched_signals = [] {
  std::array<int, answered_signals.size() + ending_signals.size() + fault_signals.size()> all{};
  auto rest = std::copy(answered_signals.begin(), answered_signals.end(), all.begin());
  rest = std::copy(ending_signals.begin(), ending_signals.end(), rest);
  std::copy(fault_signals.begin(), fault_signals.end(), rest);
  return all;
}();
std::array<struct sigaction, watched_signals.size()> previous_actions{};

template <std::size_t size>
constexpr bool listed(const std::array<int, size>& list, int number) {
  return std::find(list.begin(), list.end(), number) != list.end();
}

// Writes all of bytes to fd within about a second, from inside a handler:
// poll, fcntl and write are safe there. Whether they all went.
bool write_within_a_second(int fd, const char* bytes, std::size_t size) {
  constexpr int wait_step_ms = 50;
  for (int waits = 0; size > 0;) {
    const ssize_t written = write_without_blocking(fd, bytes, size);
    if (written > 0) {
      bytes += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (++waits > 1000 / wait_step_ms) return false;
      pollfd out{fd, POLLOUT, 0};
      poll(&out, 1, wait_step_ms);
    } else {
      return false;
    }
  }
  return true;
}

// Writes bytes to the terminal and sets its modes from inside a handler,
// even when the shell has taken the terminal back meanwhile, and even when
// the terminal has stopped reading: the writes never block (through a
// description of the terminal's own where it can be had), and what the
// terminal has not read within a second is dropped to make room (a picture
// cut off by that is ended first, for the terminal would take what follows
// as its data).
// The modes are set once the terminal has read what came before them, or a
// second has passed.
void put_terminal(const std::string& bytes, const termios* modes) {
  struct sigaction old_ttou{};
  struct sigaction ignore{};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGTTOU, &ignore, &old_ttou);
  const int own = open("/proc/self/fd/1", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  const int fd = own >= 0 ? own : STDOUT_FILENO;
  if (!write_within_a_second(fd, bytes.data(), bytes.size())) {
    tcflush(fd, TCOFLUSH);
    constexpr char string_end[] = "\x1b\\";
    if (write_within_a_second(fd, string_end, sizeof string_end - 1)) {
      write_within_a_second(fd, bytes.data(), bytes.size());
    }
  }
  if (modes != nullptr) {
    for (int waits = 0; waits < 20; ++waits) {
      int unread = 0;
      if (ioctl(fd, TIOCOUTQ, &unread) != 0 || unread == 0) break;
      poll(nullptr, 0, 50);
    }
    tcsetattr(STDIN_FILENO, TCSANOW, modes);
  }
  if (own >= 0) close(own);
  sigaction(SIGTTOU, &old_ttou, nullptr);
}

// Back from a stop: the full-screen mode at once, before the program draws,
// when the program has the terminal again (not when it goes on in the
// background; the next continue in the foreground does it then).
void resume_screen() {
  if (suspended == 0 || !resume_modes_set) return;
  if (tcgetpgrp(STDIN_FILENO) != getpgrp()) return;
  put_terminal(resume_bytes, &resume_modes);
  suspended = 0;
}

void set_action(int number, void (*handler)(int));

// The handlers: of C linkage for sigaction, and of this file alone, so that
// no library a module loads takes them for its own.
extern "C" {

// What every signal that ends the program does first: the printer command
// ended, the terminal as the shell had it.
static void leave_before_the_end() {
  const pid_t command_group = running_command_group.load();
  if (command_group > 0) kill(-command_group, SIGKILL);
  if (suspended == 0) put_terminal(suspend_bytes, suspend_modes_set ? &suspend_modes : nullptr);
}

// Raises the signal again with its default action, which ends the program
// (with a core dump where it makes one).
static void end_by_default(int number) {
  signal(number, SIG_DFL);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, number);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(number);
}

// SIGQUIT and the like: the terminal put back, then the signal's own end.
static void restore_and_end(int number) {
  leave_before_the_end();
  end_by_default(number);
}

// A fault: the terminal put back, then the action that was there before
// the watch put back. A fault of the code returns to the instruction that
// raised it, which raises it again for that action; a fault's signal sent
// from outside (kill -BUS) ends the program as it would have.
static void restore_after_fault(int number, siginfo_t* info, void*) {
  leave_before_the_end();
  if (info == nullptr || info->si_code <= 0) end_by_default(number);
  for (std::size_t i = 0; i < watched_signals.size(); ++i) {
    if (watched_signals[i] == number) sigaction(number, &previous_actions[i], nullptr);
  }
}

static void note_signal(int number) {
  const int saved_errno = errno;
  switch (number) {
    case SIGINT: case SIGTERM: case SIGHUP:
      if (end_signal_seen == 0) end_signal_seen = number;
      break;
    case SIGWINCH: resize_seen = 1; break;
    case SIGCONT:
      continue_seen = 1;
      continue_count = continue_count + 1;
      resume_screen();
      break;
    default: break;
  }
  if (pipe_write_fd >= 0) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = write(pipe_write_fd, &byte, 1);
  }
  errno = saved_errno;
}

// Ctrl-Z: leave the screen to the shell and stop; everything here is safe
// in a handler. Continued, the SIGCONT handler asks for a repaint.
static void suspend_now(int) {
  const int saved_errno = errno;
  const std::sig_atomic_t continues_before = continue_count;
  // The shell may have taken the terminal back already (it saw the rest of
  // the job stop): finish the job rather than stop half-way.
  put_terminal(suspend_bytes, suspend_modes_set ? &suspend_modes : nullptr);
  // Stopped and continued meanwhile by another signal: the stop is over.
  if (continue_count == continues_before) {
    suspended = 1;
    set_action(SIGTSTP, SIG_DFL);
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigprocmask(SIG_UNBLOCK, &tstp, nullptr);
    raise(SIGTSTP);
    set_action(SIGTSTP, suspend_now);
  }
  errno = saved_errno;
}

}  // extern "C"

void set_action(int number, void (*handler)(int)) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(number, &action, nullptr);
}

// Blocks one signal while it lives, so that its handler never sees what is
// being set half done.
class SignalBlocked {
 public:
  explicit SignalBlocked(int number) {
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, number);
    sigprocmask(SIG_BLOCK, &only, &old_);
  }
  ~SignalBlocked() { sigprocmask(SIG_SETMASK, &old_, nullptr); }
  SignalBlocked(const SignalBlocked&) = delete;
  SignalBlocked& operator=(const SignalBlocked&) = delete;

 private:
  sigset_t old_{};
};

}  // namespace

SignalWatch::SignalWatch() {
  std::array<int, 2> fds{-1, -1};
  if (pipe2(fds.data(), O_NONBLOCK | O_CLOEXEC) != 0) throw Failure("cannot watch for signals: no pipe");
  pipe_read_fd = fds[0];
  pipe_write_fd = fds[1];
  end_signal_seen = 0;
  resize_seen = 0;
  continue_seen = 0;
  suspended = 0;
  for (std::size_t i = 0; i < watched_signals.size(); ++i) {
    const int number = watched_signals[i];
    struct sigaction action{};
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    if (listed(fault_signals, number)) {
      action.sa_sigaction = restore_after_fault;
      action.sa_flags |= SA_SIGINFO;
    } else {
      action.sa_handler = number == SIGTSTP                 ? suspend_now
                          : listed(ending_signals, number) ? restore_and_end
                                                           : note_signal;
    }
    sigaction(number, &action, &previous_actions[i]);
  }
  installed_ = true;
}

SignalWatch::~SignalWatch() { restore(); }

void SignalWatch::restore() {
  if (!installed_) return;
  for (std::size_t i = 0; i < watched_signals.size(); ++i) {
    sigaction(watched_signals[i], &previous_actions[i], nullptr);
  }
  suspend_modes_set = false;
  resume_modes_set = false;
  close(pipe_read_fd);
  close(pipe_write_fd);
  pipe_read_fd = -1;
  pipe_write_fd = -1;
  installed_ = false;
}

void SignalWatch::prepare_resume(const termios& program_modes, std::string enter_screen) {
  const SignalBlocked blocked(SIGCONT);
  resume_modes = program_modes;
  resume_modes_set = true;
  resume_bytes = std::move(enter_screen);
}

int SignalWatch::wake_fd() const { return pipe_read_fd; }

int SignalWatch::drain() {
  std::array<char, 64> sink{};
  while (pipe_read_fd >= 0 && read(pipe_read_fd, sink.data(), sink.size()) > 0) {
  }
  return installed_ ? static_cast<int>(end_signal_seen) : 0;
}

SignalNotes SignalWatch::take() {
  drain();
  SignalNotes notes;
  notes.end_signal = end_signal_seen;
  notes.resized = resize_seen != 0;
  notes.continued = continue_seen != 0;
  resize_seen = 0;
  continue_seen = 0;
  takes_.fetch_add(1);
  takes_.notify_all();
  return notes;
}

SignalNotes SignalWatch::take_or_end() {
  if (!installed_) return {};
  const SignalNotes notes = take();
  end_if_ending();
  return notes;
}

void SignalWatch::end_if_ending() const {
  if (installed_ && end_signal_seen != 0) throw RunEnd{EndReason::signal, "", 128 + end_signal_seen};
}

void SignalWatch::prepare_suspend(const termios& shell_modes, std::string leave_screen) {
  // Set while the handler cannot run: SIGTSTP is blocked meanwhile.
  const SignalBlocked blocked(SIGTSTP);
  suspend_modes = shell_modes;
  suspend_modes_set = true;
  suspend_bytes = std::move(leave_screen);
}

}  // namespace orrery
