// Replacing a file whole or not at all: the new contents go to a new file in
// the same folder, which is renamed over the old one once it is complete, so
// that a failed or interrupted write leaves the old file as it was.
#pragma once

#include <string>

namespace quizlib {

// Writes bytes as the file at path (made when there is none, keeping the
// permissions of the one it replaces; a pipe or a device in its place is
// refused, never replaced). Throws std::runtime_error saying why
// it could not; the old file is then untouched and no new file is left.
void replace_file(const std::string& path, const std::string& bytes);

}  // namespace quizlib
