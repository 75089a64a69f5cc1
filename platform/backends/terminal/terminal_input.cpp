// Reading and decoding the terminal's input.
#include "platform/backends/terminal/terminal_input.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <limits>

#include "platform/base/failure.h"

namespace orrery {
namespace {

// Terminals send the bytes of one key together; a lone ESC that nothing
// follows within this time is the Esc key.
constexpr double escape_delay_ms = 25;

// The terminal has gone (its window was closed): the same end as a hang-up.
[[noreturn]] void lost_terminal() { throw RunEnd{EndReason::signal, "", 128 + SIGHUP}; }

}  // namespace

void TerminalInput::feed(std::string_view typed, double now_ms) {
  decoder_.feed(typed);
  last_input_ms_ = now_ms;
}

std::vector<KeyPress> TerminalInput::read(double now_ms) {
  std::array<char, 4096> buffer{};
  for (;;) {
    pollfd input{STDIN_FILENO, POLLIN, 0};
    if (poll(&input, 1, 0) <= 0) break;
    if ((input.revents & POLLIN) == 0) {
      if ((input.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0) lost_terminal();
      break;
    }
    const ssize_t count = ::read(STDIN_FILENO, buffer.data(), buffer.size());
    if (count <= 0) {
      if (count < 0 && (errno == EINTR || errno == EAGAIN)) break;
      lost_terminal();
    }
    feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)), now_ms);
  }
  if (decoder_.holding() && now_ms >= last_input_ms_ + escape_delay_ms) decoder_.expire();
  return decoder_.take_keys();
}

double TerminalInput::escape_deadline_ms() const {
  return decoder_.holding() ? last_input_ms_ + escape_delay_ms : std::numeric_limits<double>::infinity();
}

}  // namespace orrery
