// Reading a whole input file (a catalogue, a quiz, a key script) safely: only
// a regular file is read, and only one of a size a text file of the disk
// could have, so that a device, a pipe or a huge file cannot hang the
// program or fill its memory.
#pragma once

#include <cstddef>
#include <string>

namespace orrery {

// Far more than any text file the programs read, far less than would strain
// the machine.
inline constexpr std::size_t input_file_limit_bytes = 16 * 1024 * 1024;

// The contents of the file at path. A file that cannot be read is a Failure
// whose message is failure_prefix, ": " and the cause ("cannot open
// UTILITY.DAT: not a regular file").
std::string read_input_file(const std::string& path, const std::string& failure_prefix);

// The file at path opened for reading a piece at a time: refused as
// read_input_file refuses it, but of any size. The caller closes the
// descriptor.
int open_input_file(const std::string& path, const std::string& failure_prefix);

}  // namespace orrery
