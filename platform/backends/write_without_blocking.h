// A write to the terminal that never blocks, safe in a signal handler: where
// the program has no description of the terminal's own (it cannot open it
// again, as when it runs as another user under su), standard output's is
// made non-blocking for the moment of the write only, for the shell shares it.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace orrery {

inline ssize_t write_without_blocking(int fd, const void* bytes, std::size_t size) {
  const int flags = ::fcntl(fd, F_GETFL);
  const bool switched = flags >= 0 && (flags & O_NONBLOCK) == 0 && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0;
  const ssize_t written = ::write(fd, bytes, size);
  if (switched) {
    const int saved_errno = errno;
    ::fcntl(fd, F_SETFL, flags);
    errno = saved_errno;
  }
  return written;
}

}  // namespace orrery
