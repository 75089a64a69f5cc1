// The quiz catalogue UTILITY.DAT as quizlib reads and writes it: two free
// lines, the number of quizzes, each quiz's name and file, a closing number.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/base/types.h"

namespace quizlib {

using orrery::Text;

struct CatalogueEntry {
  Text name;
  Text file;
};

struct Catalogue {
  Text first_line;
  Text second_line;
  std::vector<CatalogueEntry> quizzes;
};

// The free lines of a catalogue that quizlib makes.
Catalogue new_catalogue();

// The catalogue's path for an argument: a folder's UTILITY.DAT, or the file
// named (an existing one matched without regard to case).
std::string catalogue_path(const std::string& argument);

// The folder that holds the file at path: "." for a name without one.
std::string folder_of(const std::string& path);

// Reads the catalogue at path with matcher's reader, in its folder and with
// nothing found beyond it. Throws orrery::Failure with matcher's message.
Catalogue read_catalogue(const std::string& path);

// A name or file name as a catalogue item that matcher reads back as the
// same text: as it is, or in double quotes where a comma, a leading double
// quote or blanks at either end would change it; nothing when it needs the
// quotes and holds a double quote itself, or when it holds a line end (CR,
// LF) or the end-of-file mark (Ctrl-Z), which the reader would stop at.
std::optional<Text> catalogue_item(const Text& text);

// The catalogue's file: CR LF line ends, one quiz a line, then 0. Throws
// std::runtime_error for an entry that cannot be written.
std::string catalogue_bytes(const Catalogue& catalogue);

}  // namespace quizlib
