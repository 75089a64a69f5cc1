// The thread costs nothing while no signal comes: it sleeps in poll(2) on
// the signal pipe and a pipe of its own that ends it.
#include "platform/backends/window/signal_waker.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/base/failure.h"

namespace orrery {

SignalWaker::SignalWaker(SignalWatch& watch) : watch_(watch) {
  event_type_ = SDL_RegisterEvents(1);
  if (event_type_ == static_cast<Uint32>(-1)) throw Failure("cannot watch for signals: no SDL event left");
  std::array<int, 2> fds{-1, -1};
  if (pipe2(fds.data(), O_CLOEXEC) != 0) throw Failure("cannot watch for signals: no pipe");
  stop_read_fd_ = fds[0];
  stop_write_fd_ = fds[1];
  thread_ = std::thread([this] { run(); });
}

SignalWaker::~SignalWaker() {
  stopping_ = true;
  const char byte = 0;
  (void)!write(stop_write_fd_, &byte, 1);
  // Ends the thread's sleep until the next take.
  watch_.take();
  if (thread_.joinable()) thread_.join();
  close(stop_write_fd_);
  close(stop_read_fd_);
}

void SignalWaker::run() {
  while (!stopping_) {
    const unsigned since = watch_.takes();
    std::array<pollfd, 2> fds{{{watch_.wake_fd(), POLLIN, 0}, {stop_read_fd_, POLLIN, 0}}};
    if (poll(fds.data(), fds.size(), -1) < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents == 0) continue;
    SDL_Event event{};
    event.type = event_type_;
    SDL_PushEvent(&event);
    while (!stopping_ && watch_.takes() == since) watch_.wait_for_take(since);
  }
}

}  // namespace orrery
