// A whole-file lock (flock) on the folder's own descriptor: it leaves no lock
// file behind and is released when the command ends, however it ends.
#include "matcher/quizlib/catalogue_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

#include "matcher/quizlib/catalogue.h"
#include "platform/core/file_names.h"

namespace quizlib {

CatalogueLock::CatalogueLock(const std::string& catalogue_path) {
  const std::string folder = folder_of(catalogue_path);
  fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) throw std::runtime_error("cannot lock the folder " + folder + ": " + orrery::cause_text(errno));
  while (::flock(fd_, LOCK_EX) != 0) {
    if (errno == EINTR) continue;
    const int error = errno;
    ::close(fd_);
    throw std::runtime_error("cannot lock the folder " + folder + ": " + orrery::cause_text(error));
  }
}

CatalogueLock::~CatalogueLock() { ::close(fd_); }

}  // namespace quizlib
