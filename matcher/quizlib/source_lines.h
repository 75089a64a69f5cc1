// A quiz's source file read a line at a time through a buffer of fixed
// size, so that a source of any size costs the same memory.
#pragma once

#include <cstddef>
#include <string>

namespace quizlib {

class SourceLines {
 public:
  // Opens the file as matcher's readers do (a regular file only); throws
  // orrery::Failure whose message is failure_prefix, ": " and the cause.
  SourceLines(const std::string& path, const std::string& failure_prefix);
  ~SourceLines();
  SourceLines(const SourceLines&) = delete;
  SourceLines& operator=(const SourceLines&) = delete;

  // The next line without its end (LF or CR LF), and the first without a
  // byte order mark; of a line longer than the limit, only its first limit
  // and one bytes. False at the end of the file. Throws orrery::Failure
  // when the file cannot be read.
  bool next(std::string& line);

 private:
  bool fill();

  std::string failure_prefix_;
  int fd_ = -1;
  char buffer_[65536];
  std::size_t start_ = 0;
  std::size_t end_ = 0;
};

}  // namespace quizlib
