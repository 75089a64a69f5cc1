// Adding a picture to a library as cliplib add does it: the name's record
// (typed, or the picture file's own name cut to fit), the picture fitted and
// made one-bit, the library's agreement and limit, the records appended.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "clipview/cliplib/images.h"
#include "clipview/cliplib/library_files.h"
#include "clipview/cliplib/one_bit.h"

namespace cliplib {

struct PictureName {
  std::string record;              // 16 bytes of code page 437
  std::vector<std::string> notes;  // a name cut, a label that shows less
};

// The name record of a picture from the file at image_path, named as typed
// or, with none typed, after the file. Throws std::runtime_error for a
// typed name that does not fit, or a file's name that cannot be a name.
PictureName picture_name(const std::string& image_path, const std::optional<std::string>& typed);

// The name as clipview shows it in a list, in UTF-8, its blanks cut.
std::string shown_name(const std::string& record);

// Appends the picture under the name record to the library, made when it
// is not there; what cliplib add says of it, a line each (before the name's
// notes). Throws std::runtime_error for a library whose files disagree or
// that is full.
std::vector<std::string> add_picture(const LibraryFiles& library, const std::string& name_record,
                                     const std::string& picture_record);

}  // namespace cliplib
