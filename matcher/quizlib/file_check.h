// What a file's bytes may hide from the one who wrote it: line ends other
// than CR LF, a Ctrl-Z before the end, text in UTF-8 that matcher shows in
// code page 437. One message each, naming the file and the line.
#pragma once

#include <string>
#include <vector>

namespace quizlib {

// The problems of a catalogue or quiz file's bytes, as matcher's reader
// counts its lines; name is the file's name in the messages. Only the first
// lines_read lines are looked at for UTF-8 (all of them for 0).
std::vector<std::string> file_byte_problems(const std::string& name, const std::string& bytes, int lines_read);

// The file's lines as matcher's reader takes them (after a Ctrl-Z nothing).
std::vector<std::string> reader_lines(const std::string& bytes);

}  // namespace quizlib
