// Safe writes through a new file and a rename, with the new file removed
// again when the write fails or the tool is stopped by a signal meanwhile.
#include "matcher/quizlib/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "platform/core/file_names.h"

namespace quizlib {
namespace {

namespace fs = std::filesystem;

// The new file's path while it is being written, for the signal handler,
// which may only call async-signal-safe functions.
char pending_path[4096];
volatile std::sig_atomic_t pending = 0;

constexpr int stopping_signals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void remove_pending_and_stop(int signal_number) {
  if (pending != 0) ::unlink(pending_path);
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

// While it lives, a signal that stops the tool first removes the new file.
class PendingFile {
 public:
  explicit PendingFile(const std::string& path) {
    std::strncpy(pending_path, path.c_str(), sizeof pending_path - 1);
    pending_path[sizeof pending_path - 1] = '\0';
    pending = 1;
    struct sigaction action {};
    action.sa_handler = remove_pending_and_stop;
    sigemptyset(&action.sa_mask);
    for (std::size_t i = 0; i < std::size(stopping_signals); ++i) {
      sigaction(stopping_signals[i], &action, &previous_[i]);
    }
  }
  ~PendingFile() {
    for (std::size_t i = 0; i < std::size(stopping_signals); ++i) sigaction(stopping_signals[i], &previous_[i], nullptr);
    pending = 0;
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

 private:
  struct sigaction previous_[std::size(stopping_signals)] {};
};

std::string cause() { return orrery::cause_text(errno); }

void write_all(int fd, const std::string& bytes, const std::string& path) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::runtime_error("cannot write " + path + ": " + cause());
    done += static_cast<std::size_t>(written);
  }
}

mode_t new_file_mode() {
#ifdef __EMSCRIPTEN__
  // The page's file system applies no mask to the files it makes, and its
  // umask() answers 0777: a new file is read and written as any other.
  return 0666;
#else
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return static_cast<mode_t>(0666 & ~mask);
#endif
}

}  // namespace

void replace_file(const std::string& path, const std::string& bytes) {
  // A link is followed: the file it names is the one replaced.
  std::error_code error;
  fs::path target = fs::path(path);
  if (fs::is_symlink(target, error)) target = fs::weakly_canonical(target, error);
  if (fs::is_directory(target, error)) throw std::runtime_error("cannot write " + path + ": it is a folder");
  const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();

  struct stat old_file {};
  const bool replacing = ::stat(target.c_str(), &old_file) == 0;
  // A pipe or a device renamed over would be gone for good, not written.
  if (replacing && !S_ISREG(old_file.st_mode)) {
    throw std::runtime_error("cannot write " + path + ": not a regular file (a device or a pipe)");
  }
  const mode_t mode = replacing ? static_cast<mode_t>(old_file.st_mode & 07777) : new_file_mode();

  std::string temporary = (folder / ("." + target.filename().string() + ".new-XXXXXX")).string();
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) throw std::runtime_error("cannot write in the folder " + folder.string() + ": " + cause());
  const PendingFile guard(temporary);
  bool closed = false;
  try {
    write_all(fd, bytes, path);
    if (::fchmod(fd, mode) != 0 || ::fsync(fd) != 0) throw std::runtime_error("cannot write " + path + ": " + cause());
    closed = true;
    if (::close(fd) != 0) throw std::runtime_error("cannot write " + path + ": " + cause());
  } catch (...) {
    if (!closed) ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  if (::rename(temporary.c_str(), target.c_str()) != 0) {
    const std::string why = cause();
    ::unlink(temporary.c_str());
    throw std::runtime_error("cannot replace " + path + ": " + why);
  }
  // The rename itself is kept on disk once the folder is.
  const int folder_fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
  if (folder_fd >= 0) {
    ::fsync(folder_fd);
    ::close(folder_fd);
  }
}

}  // namespace quizlib
