// The library's files through the platform's DOS-style name matching.
#include "clipview/cliplib/library_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "clipview/library_format.h"
#include "platform/base/codepage437.h"
#include "platform/core/file_names.h"

namespace cliplib {
namespace {

namespace fs = std::filesystem;
using clipview::name_record_bytes;
using clipview::picture_record_bytes;

// Keeps a library as two files of fixed-size records matched by position: name k belongs to
// picture k. find_library turns a base name into the two paths, which the checks, the readers and
// LibraryLock take. The lock is an flock on the name file, held as long as the object lives, and
// appending and repairing go through it. An add writes its picture before its name, so the number
// of names decides which pictures count, and the next add overwrites any surplus.
bool has_lower_case(const std::string& text) {
  for (const char ch : text) {
    if (ch >= 'a' && ch <= 'z') return true;
  }
  return false;
}

std::string whole_records_problem(const std::string& path, int record_bytes, const char* what) {
  // A missing file counts as 0 bytes and so passes here; library_problems tests for existence
  // first.
  const long long bytes = file_bytes(path);
  if (bytes % record_bytes == 0) return {};
  return path + ": " + std::to_string(bytes) + " bytes are not a whole number of " + std::to_string(record_bytes) +
         "-byte " + what + " records";
}

constexpr int open_flags = O_NOCTTY | O_CLOEXEC | O_NONBLOCK;  // a pipe in a file's place cannot block

std::runtime_error file_error(const std::string& path, int error) {
  return std::runtime_error(path + ": " + orrery::cause_text(error));
}

long long size_of(int fd) {
  struct stat status {};
  return ::fstat(fd, &status) == 0 ? static_cast<long long>(status.st_size) : 0;
}

// Opens a library file for writing, making it when asked and missing
// (made then says so). Throws the cause when it cannot, and for anything
// but a regular file.
int open_for_writing(const std::string& path, bool make, bool& made) {
  made = false;
  int fd = ::open(path.c_str(), O_RDWR | open_flags);
  // Another add may make the file between the two opens.
  while (fd < 0 && errno == ENOENT && make) {
    fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | open_flags, 0666);
    // O_EXCL makes this true only when this very call created the file. The destructor of
    // LibraryLock relies on that to remove no file that another process made.
    made = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(path.c_str(), O_RDWR | open_flags);
  }
  if (fd < 0) throw file_error(path, errno);
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    throw std::runtime_error(path + ": not a file");
  }
  return fd;
}

// The whole of bytes written at offset, or errno's cause.
int write_at(int fd, const std::string& bytes, long long offset) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::pwrite(fd, bytes.data() + done, bytes.size() - done,
                               static_cast<off_t>(offset) + static_cast<off_t>(done));
    if (n < 0 && errno == EINTR) continue;
    // A write of 0 bytes sets no errno, so EIO stands in for it; otherwise the loop would never
    // end.
    if (n <= 0) return n < 0 ? errno : EIO;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

// Device and inode identify a file whatever its name, so a path that was removed, or made anew
// since fd was opened, gives false.
bool same_open_file(int fd, const std::string& path) {
  struct stat open {};
  struct stat named {};
  return ::fstat(fd, &open) == 0 && ::stat(path.c_str(), &named) == 0 && open.st_dev == named.st_dev &&
         open.st_ino == named.st_ino;
}

}  // namespace

// Only the last path component sets the case of the extension: "Pics/ART" asks for ".NAM", while
// "Pics/Art", with a single lower-case letter, asks for ".nam".
LibraryFiles find_library(const std::string& base) {
  const std::string leaf = fs::path(base).filename().string();
  const bool lower = has_lower_case(leaf);
  return {base, orrery::resolve_output_name(base + (lower ? ".nam" : ".NAM")),
          orrery::resolve_output_name(base + (lower ? ".dat" : ".DAT"))};
}

long long file_bytes(const std::string& path) {
  std::error_code error;
  const auto size = fs::file_size(path, error);
  return error ? 0 : static_cast<long long>(size);
}

std::vector<std::string> library_problems(const LibraryFiles& library) {
  std::vector<std::string> problems;
  for (const auto& path : {library.names, library.pictures}) {
    std::error_code error;
    if (!fs::exists(path, error)) {
      problems.push_back(path + ": no such file");
    } else if (!fs::is_regular_file(path, error)) {
      problems.push_back(path + ": not a file");
    }
  }
  // The size checks below would read a missing file as empty and report misleading counts, so they
  // run only when both files are there.
  if (!problems.empty()) return problems;
  for (const auto& problem : {whole_records_problem(library.names, name_record_bytes, "name"),
                              whole_records_problem(library.pictures, picture_record_bytes, "picture")}) {
    if (!problem.empty()) problems.push_back(problem);
  }
  const long long names = file_bytes(library.names) / name_record_bytes;
  const long long pictures = file_bytes(library.pictures) / picture_record_bytes;
  // Only a name without a picture is a problem. Surplus pictures are not reported here;
  // pictures_beyond_names counts them.
  if (names > pictures) {
    problems.push_back(library.names + " holds " + std::to_string(names) + " names but " + library.pictures +
                       " " + std::to_string(pictures) + " pictures");
  }
  return problems;
}

// With 5 names and 7 pictures the result is 2; with 7 names and 5 pictures it is 0, not -2.
long long pictures_beyond_names(const LibraryFiles& library) {
  const long long pictures = file_bytes(library.pictures) / picture_record_bytes;
  return std::max(0LL, pictures - file_bytes(library.names) / name_record_bytes);
}

namespace {

// Only a file that cannot be opened throws. When the file ends early, the rest of the returned
// string keeps its zero bytes, so the length is as asked either way.
std::string read_part(const std::string& path, long long start, long long bytes) {
  std::string part(static_cast<std::size_t>(bytes), '\0');
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  in.seekg(start);
  if (in) in.read(part.data(), static_cast<std::streamsize>(bytes));
  return part;
}

}  // namespace

// Records are numbered from 1: record 3 starts after two whole records.
std::string read_record(const std::string& path, long long k, int record_bytes) {
  return read_part(path, (k - 1) * record_bytes, record_bytes);
}

std::string read_records(const std::string& path, long long count, int record_bytes) {
  return read_part(path, 0, count * record_bytes);
}

namespace {

// A name typed in UTF-8, in code page 437.
std::string cp437_name(const std::string& utf8_name) {
  std::string record;
  for (std::size_t pos = 0; pos < utf8_name.size();) {
    const auto ch = orrery::next_utf8(utf8_name, pos);
    // Bytes that do not decode as UTF-8 end in the same error as a character outside the code
    // page.
    const auto code = ch ? orrery::unicode_to_cp437(*ch) : std::nullopt;
    if (!code) throw std::runtime_error("the name \"" + utf8_name + "\" has a character that code page 437 lacks");
    record += static_cast<char>(*code);
  }
  return record;
}

}  // namespace

// The length is checked after conversion, so an accented letter of two UTF-8 bytes counts as one.
// Shorter names are padded with blanks.
std::string name_record(const std::string& utf8_name) {
  std::string record = cp437_name(utf8_name);
  if (record.size() > static_cast<std::size_t>(name_record_bytes)) {
    throw std::runtime_error("the name \"" + utf8_name + "\" is " + std::to_string(record.size()) +
                             " bytes long; a name holds at most " + std::to_string(name_record_bytes));
  }
  record.resize(static_cast<std::size_t>(name_record_bytes), ' ');
  return record;
}

std::string name_record(const std::string& utf8_name, bool& cut) {
  std::string record = cp437_name(utf8_name);
  // Must be taken before the resize, which hides whether anything was lost.
  cut = record.size() > static_cast<std::size_t>(name_record_bytes);
  record.resize(static_cast<std::size_t>(name_record_bytes), ' ');
  return record;
}

// Blocks until the lock is granted: shared for reading, exclusive for the other uses. A reader
// never creates the name file, and when it is missing or not a regular file the object exists
// without a lock, with fd_ at -1.
LibraryLock::LibraryLock(const LibraryFiles& library, Use use) : library_(library) {
  // A lock waited for on a name file that the add holding it then removed
  // (it failed on a new library) is a lock on nothing: the file is opened
  // again until the lock is on the file the name stands for.
  for (;;) {
    if (use == Use::read) {
      fd_ = ::open(library.names.c_str(), O_RDONLY | open_flags);
      if (fd_ < 0) return;  // check and the others say what is missing
      struct stat status {};
      if (::fstat(fd_, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
      }
    } else {
      fd_ = open_for_writing(library.names, use == Use::add, made_names_);
    }
    while (::flock(fd_, use == Use::read ? LOCK_SH : LOCK_EX) != 0) {
      if (errno != EINTR) {
        // Saved first, since close may change errno. The descriptor is closed by hand because a
        // constructor that throws gets no destructor call.
        const int error = errno;
        ::close(fd_);
        fd_ = -1;
        throw std::runtime_error("cannot lock " + library.names + ": " + orrery::cause_text(error));
      }
    }
    if (same_open_file(fd_, library.names)) return;
    ::close(fd_);
    fd_ = -1;
  }
}

// Undoes an add that did not finish, but only for files this lock created and that are still
// empty. Closing the descriptor comes last because it releases the lock.
LibraryLock::~LibraryLock() {
  if (!added_) {
    // Removed while the lock is held, so that an add waiting for it opens
    // the name afresh.
    if (made_pictures_ && file_bytes(library_.pictures) == 0) ::unlink(library_.pictures.c_str());
    if (made_names_ && fd_ >= 0 && size_of(fd_) == 0) ::unlink(library_.names.c_str());
  }
  if (fd_ >= 0) ::close(fd_);
}

// Needs a lock taken for writing, and a name and picture that are already whole records. With 5
// names, the picture goes in as record 6 and the picture file is cut to 6 records, even if it held
// 7 before.
void LibraryLock::append_picture(const std::string& name, const std::string& picture) {
  const long long names_before = size_of(fd_);
  const long long count = names_before / name_record_bytes;
  const int pictures = open_for_writing(library_.pictures, true, made_pictures_);
  const long long pictures_before = size_of(pictures);
  int error = write_at(pictures, picture, count * picture_record_bytes);
  // What a stopped add left beyond its picture goes.
  if (error == 0 && ::ftruncate(pictures, static_cast<off_t>((count + 1) * picture_record_bytes)) != 0) error = errno;
  // The name goes last: a run stopped before this point leaves a surplus picture, which the next
  // add overwrites, and not a name without its picture.
  if (error == 0) error = write_at(fd_, name, names_before);
  // Both files must reach the disk before the add counts as done.
  if (error == 0 && (::fsync(pictures) != 0 || ::fsync(fd_) != 0)) error = errno;
  if (error != 0) {
    (void)!::ftruncate(fd_, static_cast<off_t>(names_before));
    (void)!::ftruncate(pictures, static_cast<off_t>(pictures_before));
  }
  ::close(pictures);
  if (error != 0) {
    throw std::runtime_error("cannot write the library " + library_.base + " (" + library_.names + ", " +
                             library_.pictures + "): " + orrery::cause_text(error));
  }
  // Set only after everything succeeded; it keeps the destructor from removing the files.
  added_ = true;
}

// Returns the bytes cut from the name file and from the picture file. With 5 names and 7 pictures,
// 5 records stay in each, and the cut is 0 bytes and two picture records. Incomplete records at
// either end go too, since the divisions round down.
std::pair<long long, long long> LibraryLock::cut_to_shared_records() {
  bool made = false;
  const int pictures = open_for_writing(library_.pictures, false, made);
  const long long names = size_of(fd_) / name_record_bytes;
  const long long shared = std::min(names, size_of(pictures) / picture_record_bytes);
  // Worked out before the truncation, after which size_of would give the new sizes.
  const std::pair<long long, long long> cut{size_of(fd_) - shared * name_record_bytes,
                                            size_of(pictures) - shared * picture_record_bytes};
  int error = 0;
  if (::ftruncate(fd_, static_cast<off_t>(shared * name_record_bytes)) != 0 ||
      ::ftruncate(pictures, static_cast<off_t>(shared * picture_record_bytes)) != 0) {
    error = errno;
  }
  ::close(pictures);
  if (error != 0) {
    throw std::runtime_error("cannot repair the library " + library_.base + ": " + orrery::cause_text(error));
  }
  return cut;
}

}  // namespace cliplib
