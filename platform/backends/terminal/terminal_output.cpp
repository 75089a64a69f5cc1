// Capabilities and writes for the terminal.
#include "platform/backends/terminal/terminal_output.h"

#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/backends/terminal/ncurses_wide.h"
#include "platform/backends/write_without_blocking.h"
#include "platform/base/failure.h"

namespace orrery {
namespace {

struct TerminalWrites {
  int fd = STDOUT_FILENO;
  bool own_fd = false;
  int signal_fd = -1;
  std::function<int()> ending_signal;
  bool finishing = false;
  bool cut_short = false;  // bytes were given up on
};

TerminalWrites& writes() {
  static TerminalWrites state;
  return state;
}

int ending_signal() {
  const TerminalWrites& w = writes();
  return w.ending_signal ? w.ending_signal() : 0;
}

}  // namespace

const char* string_capability(const char* name) {
  const char* text = tigetstr(name);
  return text == nullptr || text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

void append_capability(std::string& out, const char* text) {
  if (text == nullptr) return;
  for (const char* at = text; *at != '\0'; ++at) {
    if (at[0] == '$' && at[1] == '<') {
      const char* end = std::strchr(at, '>');
      if (end == nullptr) break;
      at = end;
      continue;
    }
    out += *at;
  }
}

void write_to_terminal(std::string_view bytes) {
  TerminalWrites& w = writes();
  while (!bytes.empty()) {
    const ssize_t written = write_without_blocking(w.fd, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      // Full: the signal pipe is emptied and looked at before every wait,
      // so that a signal that came meanwhile is seen and the pipe never
      // keeps the wait awake.
      const int signal = ending_signal();
      if (signal != 0) {
        w.cut_short = true;
        if (w.finishing) return;
        throw RunEnd{EndReason::signal, "", 128 + signal};
      }
      std::array<pollfd, 2> fds{{{w.fd, POLLOUT, 0}, {w.signal_fd, POLLIN, 0}}};
      ::poll(fds.data(), fds.size(), -1);
    } else if (written < 0 && errno == EINTR) {
      continue;
    } else {
      return;
    }
  }
}

void start_terminal_writes(int signal_fd, std::function<int()> ending_signal) {
  stop_terminal_writes();
  TerminalWrites& w = writes();
  // The terminal opened again, for a description of its own that does not
  // block; where that cannot be had, standard output, made non-blocking for
  // each write.
  const int fd = ::open("/proc/self/fd/1", O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd >= 0 && ::isatty(fd) != 0) {
    w.fd = fd;
    w.own_fd = true;
  } else if (fd >= 0) {
    ::close(fd);
  }
  w.signal_fd = signal_fd;
  w.ending_signal = std::move(ending_signal);
}

void finish_terminal_writes() {
  TerminalWrites& w = writes();
  w.finishing = true;
  if (ending_signal() == 0) return;
  pollfd out{w.fd, POLLOUT, 0};
  if (!w.cut_short && ::poll(&out, 1, 0) == 1 && (out.revents & POLLOUT) != 0) return;
  // What the terminal has not read is dropped; ST ends a picture's string
  // that was cut off, which would otherwise take what follows as its data.
  ::tcflush(w.fd, TCOFLUSH);
  w.cut_short = false;
  write_to_terminal("\x1b\\");
}

void stop_terminal_writes() {
  TerminalWrites& w = writes();
  if (w.own_fd) ::close(w.fd);
  w = TerminalWrites{};
}

}  // namespace orrery
