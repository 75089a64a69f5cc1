// The self-pipe: a signal handler may only do async-signal-safe things, and
// pushing an SDL event is not one of them; a thread blocked in read(2) costs
// nothing while no signal comes.
#include "platform/backends/window/signal_relay.h"

#include <SDL_events.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>

#include "platform/failure.h"

namespace orrery {
namespace {

constexpr std::array<int, 3> ending_signals = {SIGINT, SIGTERM, SIGHUP};
// No signal has number 0, so this byte cannot be mistaken for one that note_signal wrote.
constexpr unsigned char stop_byte = 0;

int write_fd = -1;
std::array<struct sigaction, ending_signals.size()> previous_actions{};

void note_signal(int number) {
  // The write may change errno, which the interrupted code could be about to read.
  const int saved_errno = errno;
  const auto byte = static_cast<unsigned char>(number);
  if (write_fd >= 0) (void)!write(write_fd, &byte, 1);
  errno = saved_errno;
}

}  // namespace

SignalRelay::SignalRelay() {
  std::array<int, 2> fds{};
  if (pipe2(fds.data(), O_CLOEXEC) != 0) throw Failure("cannot watch for signals: no pipe");
  read_fd_ = fds[0];
  write_fd = fds[1];
  // The pipe and its reader are in place before the first handler is installed, so a signal that
  // comes at once is already relayed.
  thread_ = std::thread([this] { relay(); });
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (std::size_t i = 0; i < ending_signals.size(); ++i) sigaction(ending_signals.at(i), &action, &previous_actions.at(i));
}

SignalRelay::~SignalRelay() {
  // The old handlers return before the pipe closes; the stop byte then ends the blocked read, and
  // the join keeps read_fd_ open until relay has returned.
  for (std::size_t i = 0; i < ending_signals.size(); ++i) sigaction(ending_signals.at(i), &previous_actions.at(i), nullptr);
  (void)!write(write_fd, &stop_byte, 1);
  if (thread_.joinable()) thread_.join();
  close(write_fd);
  write_fd = -1;
  close(read_fd_);
}

void SignalRelay::relay() {
  for (;;) {
    unsigned char byte = stop_byte;
    const ssize_t count = read(read_fd_, &byte, 1);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0 || byte == stop_byte) return;
    int expected = 0;
    // Succeeds only while received_ is 0: SIGINT (2) followed by SIGTERM (15) leaves 2, though
    // each pushes a quit event.
    received_.compare_exchange_strong(expected, byte);
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
  }
}

}  // namespace orrery
