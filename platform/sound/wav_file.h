// A WAV file being written: mono, 16-bit PCM, 48,000 samples a second. The
// header is brought up to date after every block of samples, so that the
// file is whole however the run ends, even when the process is killed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace orrery {

class WavFile {
 public:
  // Creates or empties the file; a Failure when it cannot be created.
  explicit WavFile(const std::string& path);
  ~WavFile();
  WavFile(const WavFile&) = delete;
  WavFile& operator=(const WavFile&) = delete;

  // Appends samples of -1 to 1 (clipped beyond). A failure to write is kept
  // for error() and ends further writing.
  void append(const float* samples, std::size_t count);
  void close();

  const std::string& path() const { return path_; }
  // The first failure to write, or "".
  const std::string& error() const { return error_; }

 private:
  void write_header();
  void fail(const char* what);

  std::string path_;
  int fd_ = -1;
  std::int64_t samples_written_ = 0;
  std::string error_;
};

}  // namespace orrery
