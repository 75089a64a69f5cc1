// The WAV writer: a 44-byte RIFF header, then the samples little-endian.
#include "platform/sound/wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/base/failure.h"
#include "platform/sound/sound_output.h"

namespace orrery {

namespace {

constexpr std::size_t header_bytes = 44;
constexpr std::uint32_t bytes_per_sample = 2;
// RIFF sizes are 32 bits: past this the file stops growing (about 12 hours).
constexpr std::int64_t max_data_bytes = 0xFFFF'FFFFLL - header_bytes;

void put16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

void put32(std::uint8_t* at, std::uint32_t value) {
  put16(at, value & 0xFFFF);
  put16(at + 2, value >> 16);
}

bool write_all(int fd, const std::uint8_t* data, std::size_t size, off_t* offset) {
  while (size > 0) {
    const ssize_t written = offset != nullptr ? ::pwrite(fd, data, size, *offset) : ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
    if (offset != nullptr) *offset += written;
  }
  return true;
}

}  // namespace

WavFile::WavFile(const std::string& path) : path_(path) {
  // Opened without waiting: a pipe nobody reads would otherwise hold the
  // open for ever, with the terminal's Ctrl-C only noted, never acted on.
  // A pipe is refused even with a reader, as the header is written last, in
  // place at the start.
  const std::string refused = "cannot create sound file " + path + ": ";
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd_ < 0 && errno == ENXIO) throw Failure(refused + "it is a pipe, not a file");
  if (fd_ < 0) throw Failure(refused + std::strerror(errno));
  struct stat status {};
  if (::fstat(fd_, &status) != 0 || S_ISFIFO(status.st_mode) || S_ISSOCK(status.st_mode)) {
    ::close(fd_);
    fd_ = -1;
    throw Failure(refused + "it is a pipe, not a file");
  }
  const int flags = ::fcntl(fd_, F_GETFL);
  if (flags >= 0) (void)::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
  write_header();
  if (!error_.empty()) throw Failure(error_);
}

WavFile::~WavFile() { close(); }

void WavFile::fail(const char* what) {
  if (error_.empty()) error_ = std::string("cannot ") + what + " sound file " + path_ + ": " + std::strerror(errno);
}

void WavFile::write_header() {
  const auto data_bytes = static_cast<std::uint32_t>(samples_written_ * bytes_per_sample);
  std::array<std::uint8_t, header_bytes> h{};
  std::memcpy(h.data(), "RIFF", 4);
  put32(h.data() + 4, 36 + data_bytes);
  std::memcpy(h.data() + 8, "WAVEfmt ", 8);
  put32(h.data() + 16, 16);  // the format chunk's size
  put16(h.data() + 20, 1);   // PCM
  put16(h.data() + 22, 1);   // mono
  put32(h.data() + 24, sample_rate_hz);
  put32(h.data() + 28, sample_rate_hz * bytes_per_sample);
  put16(h.data() + 32, bytes_per_sample);
  put16(h.data() + 34, 16);  // bits a sample
  std::memcpy(h.data() + 36, "data", 4);
  put32(h.data() + 40, data_bytes);
  off_t at = 0;
  if (!write_all(fd_, h.data(), h.size(), &at)) fail("write");
}

void WavFile::append(const float* samples, std::size_t count) {
  if (fd_ < 0 || !error_.empty()) return;
  const auto room = static_cast<std::size_t>(max_data_bytes / bytes_per_sample - samples_written_);
  count = std::min(count, room);
  std::array<std::uint8_t, 4096> bytes{};
  std::size_t done = 0;
  while (done < count) {
    const std::size_t n = std::min(count - done, bytes.size() / bytes_per_sample);
    for (std::size_t i = 0; i < n; ++i) {
      const float clipped = std::clamp(samples[done + i], -1.0f, 1.0f);
      const auto value = static_cast<std::int16_t>(std::lrint(clipped * 32767.0f));
      put16(bytes.data() + i * bytes_per_sample, static_cast<std::uint16_t>(value));
    }
    off_t at = static_cast<off_t>(header_bytes + static_cast<std::size_t>(samples_written_) * bytes_per_sample);
    if (!write_all(fd_, bytes.data(), n * bytes_per_sample, &at)) {
      fail("write");
      return;
    }
    samples_written_ += static_cast<std::int64_t>(n);
    done += n;
  }
  // Only now does the header count the new samples: a file cut off between
  // the two writes is still whole, with the samples it had before.
  write_header();
}

void WavFile::close() {
  if (fd_ < 0) return;
  if (::close(fd_) != 0 && error_.empty()) fail("close");
  fd_ = -1;
}

}  // namespace orrery
