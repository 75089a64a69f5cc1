// The file is opened without waiting (a pipe with no writer would block the
// open itself), then refused unless it is a regular file of at most the limit.
#include "platform/core/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/base/failure.h"
#include "platform/core/file_names.h"

namespace orrery {

namespace {

class OpenFd {
 public:
  explicit OpenFd(int fd) : fd_(fd) {}
  ~OpenFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  OpenFd(OpenFd&& other) noexcept : fd_(other.release()) {}
  OpenFd(const OpenFd&) = delete;
  OpenFd& operator=(const OpenFd&) = delete;
  int get() const { return fd_; }
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  int fd_;
};

std::string limit_text() { return std::to_string(input_file_limit_bytes / (1024 * 1024)) + " MB"; }

Failure refusal(const std::string& failure_prefix, const std::string& cause) {
  return Failure(failure_prefix + ": " + cause);
}

// The descriptor of a regular file at path, with its status, or the refusal.
OpenFd open_regular_file(const std::string& path, const std::string& failure_prefix, struct stat& status) {
  OpenFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) throw refusal(failure_prefix, cause_text(errno));
  if (::fstat(fd.get(), &status) != 0) throw refusal(failure_prefix, cause_text(errno));
  if (S_ISDIR(status.st_mode)) throw refusal(failure_prefix, "it is a folder");
  if (!S_ISREG(status.st_mode)) throw refusal(failure_prefix, "not a regular file (a device or a pipe)");
  return fd;
}

}  // namespace

int open_input_file(const std::string& path, const std::string& failure_prefix) {
  struct stat status {};
  return open_regular_file(path, failure_prefix, status).release();
}

std::string read_input_file(const std::string& path, const std::string& failure_prefix) {
  const auto refuse = [&](const std::string& cause) { return refusal(failure_prefix, cause); };
  struct stat status {};
  const OpenFd fd = open_regular_file(path, failure_prefix, status);
  if (static_cast<unsigned long long>(status.st_size) > input_file_limit_bytes) {
    throw refuse("larger than " + limit_text());
  }

  std::string contents;
  contents.reserve(static_cast<std::size_t>(status.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd.get(), buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw refuse(cause_text(errno));
    if (n == 0) break;
    contents.append(buffer, static_cast<std::size_t>(n));
    // A file that grows while it is read is held to the same limit.
    if (contents.size() > input_file_limit_bytes) throw refuse("larger than " + limit_text());
  }
  return contents;
}

}  // namespace orrery
