// A picture library as two files on disk, for the cliplib tool: finding
// them, checking that they agree, reading their records and adding one.
#pragma once

#include <string>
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
// exist, hold whole records and hold as many of them.
std::vector<std::string> library_problems(const LibraryFiles& library);

// Sizes in bytes, 0 for a missing file.
long long file_bytes(const std::string& path);

// Record k (from 1) of a file, zero bytes where the file ends early.
std::string read_record(const std::string& path, long long k, int record_bytes);

// The 16-byte name record for a name typed in UTF-8: code page 437, blanks
// after it. Throws std::runtime_error for a name longer than 16 bytes or
// with a character that code page 437 lacks.
std::string name_record(const std::string& utf8_name);
// The same, with a longer name cut to 16 bytes; cut tells whether it was.
std::string name_record(const std::string& utf8_name, bool& cut);

// Appends one name and one picture; on a failed write both files are cut
// back to their former lengths, so that they still agree.
void append_picture(const LibraryFiles& library, const std::string& name_record, const std::string& picture_record);

}  // namespace cliplib
