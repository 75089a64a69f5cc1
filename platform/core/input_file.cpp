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

}  // namespace

int open_input_file(const std::string& path, const std::string& failure_prefix) {
  const auto refuse = [&](const std::string& cause) -> Failure { return Failure(failure_prefix + ": " + cause); };
  OpenFd fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) throw refuse(cause_text(errno));
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) throw refuse(cause_text(errno));
  if (S_ISDIR(status.st_mode)) throw refuse("it is a folder");
  if (!S_ISREG(status.st_mode)) throw refuse("not a regular file (a device or a pipe)");
  return fd.release();
}

std::string read_input_file(const std::string& path, const std::string& failure_prefix) {
  const auto refuse = [&](const std::string& cause) -> Failure { return Failure(failure_prefix + ": " + cause); };
  const OpenFd fd(open_input_file(path, failure_prefix));
  struct stat status {};
  if (::fstat(fd.get(), &status) != 0) throw refuse(cause_text(errno));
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
