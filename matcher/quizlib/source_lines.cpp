// Lines are cut from the buffer where it holds them whole; a line that runs
// past the buffer is gathered from successive fills up to the limit, and the
// rest of it is read past without being kept.
#include "matcher/quizlib/source_lines.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "matcher/quizlib/quiz_source.h"
#include "platform/base/failure.h"
#include "platform/core/file_names.h"
#include "platform/core/input_file.h"

namespace quizlib {

namespace {
constexpr std::size_t kept_bytes = source_line_limit_bytes + 1;
}  // namespace

SourceLines::SourceLines(const std::string& path, const std::string& failure_prefix)
    : failure_prefix_(failure_prefix), fd_(orrery::open_input_file(path, failure_prefix)) {
  while (end_ < byte_order_mark.size() && fill()) {
  }
  if (std::string_view(buffer_, end_).starts_with(byte_order_mark)) start_ = byte_order_mark.size();
}

SourceLines::~SourceLines() { ::close(fd_); }

// Reads more after what the buffer still holds; false at the end of the file.
bool SourceLines::fill() {
  if (start_ > 0) {
    std::memmove(buffer_, buffer_ + start_, end_ - start_);
    end_ -= start_;
    start_ = 0;
  }
  for (;;) {
    const ssize_t got = ::read(fd_, buffer_ + end_, sizeof buffer_ - end_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw orrery::Failure(failure_prefix_ + ": " + orrery::cause_text(errno));
    end_ += static_cast<std::size_t>(got);
    return got > 0;
  }
}

bool SourceLines::next(std::string& line) {
  line.clear();
  if (start_ == end_ && !fill()) return false;
  std::size_t length = 0;  // of the whole line, kept or not
  for (;;) {
    const std::string_view held(buffer_ + start_, end_ - start_);
    const std::size_t lf = held.find('\n');
    const std::size_t part = lf == std::string_view::npos ? held.size() : lf;
    if (length < kept_bytes) line.append(held.substr(0, std::min(part, kept_bytes - length)));
    length += part;
    if (lf != std::string_view::npos) {
      start_ += lf + 1;
      break;
    }
    start_ = end_;
    if (!fill()) break;  // a last line without its line end
  }
  if (length <= kept_bytes && line.ends_with('\r')) line.pop_back();
  return true;
}

}  // namespace quizlib
