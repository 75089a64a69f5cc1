// Whether a module's file is whole before it is loaded: the loader maps the
// file and reads it where its headers say, and a file cut short (an
// interrupted copy, a full disk) would end the program with SIGBUS there.
#pragma once

#include <filesystem>
#include <string>

namespace orrery {

// Empty when the file is a shared object of this machine's kind whose
// headers and every part they name lie within it; else why not, in words
// for the reader that follow the file's name ("is cut short (...)").
std::string module_file_fault(const std::filesystem::path& file);

}  // namespace orrery
