// Output lines end with CR LF, as DOS text files do.
#include "platform/core/output_channel.h"

#include <cerrno>
#include <sys/stat.h>

#include "platform/base/failure.h"
#include "platform/core/file_names.h"

namespace orrery {

void OutputChannel::write_text(const Text& text) {
  // Emitted first, so that when emit throws, the column stays where it was.
  emit(text);
  for (const char ch : text) {
    if (ch == '\r' || ch == '\n') {
      column_ = 1;
    } else {
      ++column_;
    }
  }
}

void OutputChannel::write_line(const Text& text) { write_text(text + "\r\n"); }

// From column 10, tab_to(5) writes a line end, which puts column_ back to 1, then 4 spaces. At the
// wanted column already, nothing is written.
void OutputChannel::tab_to(int column) {
  if (column < 1) column = 1;
  if (column_ > column) write_text("\r\n");
  if (column_ < column) write_text(Text(static_cast<std::size_t>(column - column_), ' '));
}

void OutputChannel::skip(int count) {
  if (count > 0) write_text(Text(static_cast<std::size_t>(count), ' '));
}

DiskOutput::DiskOutput(std::string name, const std::string& path, bool append) : name_(std::move(name)) {
  // The "e" opens the file close-on-exec, so a program started meanwhile does not inherit it.
  stream_ = std::fopen(path.c_str(), append ? "abe" : "wbe");
  if (stream_ == nullptr) throw Failure("cannot open " + name_ + ": " + cause_text(errno));
}

DiskOutput::~DiskOutput() {
  if (stream_ != nullptr) std::fclose(stream_);
}

void DiskOutput::emit(const Text& text) {
  if (text.empty()) return;
  // fwrite buffers, so a full disk may show only when length or close flushes.
  if (std::fwrite(text.data(), 1, text.size(), stream_) != text.size()) {
    throw Failure("cannot write " + name_ + ": " + cause_text(errno));
  }
}

void DiskOutput::close() {
  std::FILE* stream = stream_;
  // Cleared before fclose, which ends the stream even when it fails; the destructor would
  // otherwise close it again.
  stream_ = nullptr;
  if (std::fclose(stream) != 0) throw Failure("cannot write " + name_ + ": " + cause_text(errno));
}

long long DiskOutput::length() {
  // Flushed first, since fstat does not see bytes still in the buffer.
  if (std::fflush(stream_) != 0) throw Failure("cannot write " + name_ + ": " + cause_text(errno));
  struct stat status {};
  if (::fstat(fileno(stream_), &status) != 0) return 0;
  return static_cast<long long>(status.st_size);
}

}  // namespace orrery
