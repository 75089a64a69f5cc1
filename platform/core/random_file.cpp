// Records are numbered from 1; get_record reads them in order.
#include "platform/core/random_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/failure.h"
#include "platform/core/file_names.h"

namespace orrery {

RandomFile::RandomFile(std::string name, const std::string& path, int record_length, bool read_only)
    : name_(std::move(name)), record_length_(record_length) {
  if (record_length < 1 || record_length > 32767) {
    throw Failure("cannot open " + name_ + ": bad record length " + std::to_string(record_length));
  }
  // Opened without waiting, so that a pipe cannot block the open; records
  // live only in a regular file.
  constexpr int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int refused = 0;  // why a file that could not be opened to write was not
  if (!read_only) fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | flags, 0666);
  if (read_only || (fd_ < 0 && (errno == EACCES || errno == EROFS))) {
    refused = read_only ? 0 : errno;
    fd_ = ::open(path.c_str(), O_RDONLY | flags);
  }
  // A file that is not there because it could not be made (a read-only
  // folder) says so, not that it is missing.
  if (fd_ < 0) {
    throw Failure("cannot open " + name_ + ": " + cause_text(errno == ENOENT && refused != 0 ? refused : errno));
  }
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
    const bool folder = S_ISDIR(status.st_mode);
    ::close(fd_);
    fd_ = -1;
    throw Failure("cannot open " + name_ + ": " + (folder ? cause_text(EISDIR) : "not a regular file (a device or a pipe)"));
  }
  record_.assign(static_cast<std::size_t>(record_length_), '\0');
}

RandomFile::~RandomFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RandomFile::define_fields(const std::vector<int>& widths) {
  long long total = 0;
  for (const int width : widths) {
    if (width < 0) throw Failure(name_ + ": bad field width " + std::to_string(width));
    total += width;
  }
  if (total > record_length_) {
    throw Failure(name_ + ": fields of " + std::to_string(total) + " bytes exceed the record length " +
                  std::to_string(record_length_));
  }
  field_widths_ = widths;
}

void RandomFile::get_record() {
  record_.assign(static_cast<std::size_t>(record_length_), '\0');
  const auto offset = static_cast<off_t>((next_record_ - 1) * record_length_);
  std::size_t filled = 0;
  while (filled < record_.size()) {
    const ssize_t n = ::pread(fd_, record_.data() + filled, record_.size() - filled,
                              offset + static_cast<off_t>(filled));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) throw Failure("cannot read " + name_ + ": " + cause_text(errno));
    if (n == 0) break;
    filled += static_cast<std::size_t>(n);
  }
  ++next_record_;
}

Text RandomFile::field(int index) const {
  if (index < 1 || static_cast<std::size_t>(index) > field_widths_.size()) {
    throw Failure(name_ + ": no field " + std::to_string(index));
  }
  std::size_t begin = 0;
  for (int k = 1; k < index; ++k) begin += static_cast<std::size_t>(field_widths_[static_cast<std::size_t>(k - 1)]);
  return record_.substr(begin, static_cast<std::size_t>(field_widths_[static_cast<std::size_t>(index - 1)]));
}

long long RandomFile::length() const {
  struct stat status {};
  if (::fstat(fd_, &status) != 0) return 0;
  return static_cast<long long>(status.st_size);
}

}  // namespace orrery
