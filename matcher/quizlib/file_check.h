// What a file's bytes may hide from the one who wrote it: line ends other
// than CR LF, a Ctrl-Z before the end, text in UTF-8 that matcher shows in
// code page 437. One message each, naming the file and the line.
#pragma once

#include <string>
#include <vector>

namespace quizlib {

struct ByteFindings {
  std::vector<std::string> problems;
  // Lines that look like UTF-8: told, not refused, since a text in code
  // page 437 may by chance look the same.
  std::vector<std::string> notes;
};

// What a catalogue or quiz file's bytes hold, as matcher's reader counts
// its lines; name is the file's name in the messages. Only the first
// lines_read lines are looked at for UTF-8 (all of them for 0).
ByteFindings file_byte_findings(const std::string& name, const std::string& bytes, int lines_read);

// The file's lines as matcher's reader takes them (after a Ctrl-Z nothing).
std::vector<std::string> reader_lines(const std::string& bytes);

}  // namespace quizlib
