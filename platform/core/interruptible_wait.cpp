// The one place where the core waits on a descriptor.
#include "platform/core/interruptible_wait.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace orrery {

double monotonic_ms() {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

int poll_timeout_ms(double wait_ms) {
  if (wait_ms == std::numeric_limits<double>::infinity()) return -1;
  return static_cast<int>(std::min(std::ceil(std::max(wait_ms, 0.0)), 24.0 * 3600 * 1000));
}

std::string seconds_text(double ms) {
  const double seconds = std::round(ms / 100) / 10;
  std::string text = std::to_string(seconds);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text + " s";
}

int poll_interruptible(std::span<pollfd> fds, double timeout_ms, const WaitInterrupt& interrupt) {
  const double deadline_ms = timeout_ms < 0 ? -1 : monotonic_ms() + timeout_ms;
  std::vector<pollfd> all(fds.begin(), fds.end());
  const bool interruptible = (interrupt.fd >= 0 || interrupt.display_fd >= 0) && interrupt.answer;
  if (interruptible) {
    all.push_back(pollfd{interrupt.fd, POLLIN, 0});
    all.push_back(pollfd{interrupt.display_fd, POLLIN, 0});
    // An ending signal that came before this wait (its byte on the pipe
    // already taken) ends it at once.
    interrupt.answer();
  }
  for (;;) {
    int wait_ms = -1;
    if (deadline_ms >= 0) {
      const double left_ms = deadline_ms - monotonic_ms();
      if (left_ms <= 0) return 0;
      wait_ms = poll_timeout_ms(left_ms);
    }
    for (pollfd& fd : all) fd.revents = 0;
    const int ready = ::poll(all.data(), all.size(), wait_ms);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (interruptible && (all[fds.size()].revents != 0 || all[fds.size() + 1].revents != 0)) {
      // Answered before the descriptors, so that Ctrl-C wins over a
      // printer that happens to become ready at the same moment.
      interrupt.answer();
    }
    int count = 0;
    for (std::size_t i = 0; i < fds.size(); ++i) {
      fds[i].revents = all[i].revents;
      if (all[i].revents != 0) ++count;
    }
    if (count > 0) return count;
  }
}

IgnoreSigpipe::IgnoreSigpipe() {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, &saved_);
}

IgnoreSigpipe::~IgnoreSigpipe() { sigaction(SIGPIPE, &saved_, nullptr); }

}  // namespace orrery
