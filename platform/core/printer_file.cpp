// Opened and written without blocking: a pipe with no reader would block
// the open, a reader that stops taking input every write, and neither would
// let Ctrl-C through.
#include "platform/core/printer_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <utility>

#include "platform/base/failure.h"
#include "platform/core/file_names.h"
#include "platform/core/interruptible_wait.h"

namespace orrery {

namespace {

// How often a pipe without a reader is tried again: a printer being
// switched on is noticed soon enough, and the program sleeps between tries.
constexpr double reader_retry_ms = 100;

}  // namespace

PrinterFile::PrinterFile(std::string name, double timeout_ms, WaitInterrupt interrupt)
    : name_(std::move(name)), timeout_ms_(timeout_ms), interrupt_(std::move(interrupt)) {
  const double deadline_ms = monotonic_ms() + timeout_ms_;
  for (;;) {
    fd_ = ::open(name_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (fd_ >= 0) break;
    // ENXIO: a pipe that nobody reads yet.
    if (errno != ENXIO) not_ready(cause_text(errno));
    const double left_ms = deadline_ms - monotonic_ms();
    if (left_ms <= 0) not_ready("nothing reads it (waited " + seconds_text(timeout_ms_) + ")");
    poll_interruptible({}, std::min(left_ms, reader_retry_ms), interrupt_);
  }
}

PrinterFile::~PrinterFile() {
  if (fd_ >= 0) ::close(fd_);
}

void PrinterFile::not_ready(const std::string& cause) const {
  throw PrinterFailure("printer not ready: cannot write " + name_ + ": " + cause);
}

void PrinterFile::write(const std::string& text) {
  const IgnoreSigpipe ignore;
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = ::write(fd_, text.data() + done, text.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && errno != EAGAIN) not_ready(cause_text(errno));
    pollfd output{fd_, POLLOUT, 0};
    if (poll_interruptible({&output, 1}, timeout_ms_, interrupt_) <= 0) {
      not_ready("it took nothing for " + seconds_text(timeout_ms_));
    }
  }
}

void PrinterFile::close() {
  const int fd = fd_;
  fd_ = -1;
  if (fd >= 0 && ::close(fd) != 0 && errno != EINTR) not_ready(cause_text(errno));
}

}  // namespace orrery
