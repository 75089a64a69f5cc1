// A picture library as two files on disk, for the cliplib tool: finding
// them, checking that they agree, reading their records and adding one.
//
// The name file says how many pictures there are: an add writes the picture
// record first and the name after it, so that a run stopped at any moment
// leaves a library whose names all have their pictures. A picture record
// beyond the last name is what such a stopped add leaves, not a
// disagreement; the next add writes over it.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace cliplib {

struct LibraryFiles {
  std::string base;      // as given: SAMPLE, or a path without the extension
  std::string names;     // the name file's path
  std::string pictures;  // the picture file's path
};

// Existing files are matched without regard to case; a missing one gets the
// extension in the case of the base name's letters (SAMPLE.NAM, cats.nam).
LibraryFiles find_library(const std::string& base);

// What is wrong with the library, one message each; none when the two files
// exist, are regular files, hold whole records and hold a picture for every
// name.
std::vector<std::string> library_problems(const LibraryFiles& library);

// The whole picture records beyond the last name.
long long pictures_beyond_names(const LibraryFiles& library);

// Sizes in bytes, 0 for a missing file.
long long file_bytes(const std::string& path);

// Record k (from 1) of a file, zero bytes where the file ends early.
std::string read_record(const std::string& path, long long k, int record_bytes);

// Records 1 to count of a file in one read, zero bytes where the file ends early.
std::string read_records(const std::string& path, long long count, int record_bytes);

// The 16-byte name record for a name typed in UTF-8: code page 437, blanks
// after it. Throws std::runtime_error for a name longer than 16 bytes or
// with a character that code page 437 lacks.
std::string name_record(const std::string& utf8_name);
// The same, with a longer name cut to 16 bytes; cut tells whether it was.
std::string name_record(const std::string& utf8_name, bool& cut);

// The library held for one command, through a lock on its name file:
// an add or a repair holds it alone, from before it reads the files' lengths
// until its last write; list, extract and check share it, so that none reads
// a library half way through an add. An add to a new library makes the name
// file; one that fails removes the empty files it made.
class LibraryLock {
 public:
  enum class Use { read, add, repair };
  // Throws std::runtime_error naming the file and the cause when the name
  // file cannot be opened for an add, or is not a regular file.
  LibraryLock(const LibraryFiles& library, Use use);
  ~LibraryLock();
  LibraryLock(const LibraryLock&) = delete;
  LibraryLock& operator=(const LibraryLock&) = delete;

  // Writes the picture after the last name (over what a stopped add left),
  // then the name; on a failed write both files are cut back to their
  // former lengths. Needs Use::add.
  void append_picture(const std::string& name_record, const std::string& picture_record);

  // Cuts both files back to the whole records they share; the bytes cut
  // from the name file and from the picture file. Needs Use::repair.
  std::pair<long long, long long> cut_to_shared_records();

 private:
  const LibraryFiles& library_;
  int fd_ = -1;
  bool made_names_ = false;
  bool made_pictures_ = false;
  bool added_ = false;
};

}  // namespace cliplib
