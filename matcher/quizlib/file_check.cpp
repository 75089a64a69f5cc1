// Line ends, end-of-file marks and UTF-8 in matcher's files.
#include "matcher/quizlib/file_check.h"

#include <cstdint>
#include <optional>

#include "matcher/quizlib/quiz_text.h"
#include "platform/base/codepage437.h"

namespace quizlib {
namespace {

// Splits raw bytes into lines, each with the line end found on it, and turns what stands out into
// messages. Both public functions go through split_lines, so line numbers in messages count the
// same lines that reader_lines returns. file_byte_findings looks at line ends, then at the
// end-of-file mark, then for UTF-8; the first two give problems, the last only notes.
constexpr char end_of_file_mark = 26;

enum class LineEnd { crlf, lf, cr, none };

struct Line {
  std::string text;
  LineEnd end = LineEnd::none;
};

// Line ends as the reader takes them: CR LF, LF alone or CR alone.
std::vector<Line> split_lines(const std::string& bytes) {
  std::vector<Line> lines;
  // Without a mark, find gives npos and substr keeps the whole text.
  const std::string data = bytes.substr(0, bytes.find(end_of_file_mark));
  std::size_t pos = 0;
  while (pos < data.size()) {
    Line line;
    const std::size_t end = data.find_first_of("\r\n", pos);
    if (end == std::string::npos) {
      line.text = data.substr(pos);
      lines.push_back(line);
      break;
    }
    line.text = data.substr(pos, end - pos);
    if (data[end] == '\n') {
      line.end = LineEnd::lf;
      pos = end + 1;
    } else if (end + 1 < data.size() && data[end + 1] == '\n') {
      // The bounds test comes first, so a CR as the last byte counts as CR alone. "a\r\nb" gives
      // "a" with CR LF and "b" with no line end; a final line end adds no empty line.
      line.end = LineEnd::crlf;
      pos = end + 2;
    } else {
      line.end = LineEnd::cr;
      pos = end + 1;
    }
    lines.push_back(line);
  }
  return lines;
}

// True for a line whose bytes above 127 all make up UTF-8 characters, at
// least one of them: such a line was written in UTF-8, not code page 437.
bool looks_like_utf8(const std::string& text) {
  bool multibyte = false;
  for (std::size_t pos = 0; pos < text.size();) {
    const std::size_t start = pos;
    const auto ch = orrery::next_utf8(text, pos);
    if (!ch) return false;
    // Plain ASCII advances pos by one byte, so an ASCII-only line ends with multibyte still false
    // and is not reported.
    if (pos - start > 1) multibyte = true;
  }
  return multibyte;
}

std::string at_line(const std::string& name, std::size_t index) { return name + ", line " + std::to_string(index + 1) + ": "; }

std::string more_lines(int count) {
  if (count == 0) return "";
  return " (and so do " + std::to_string(count) + (count == 1 ? " more line)" : " more lines)");
}

}  // namespace

std::vector<std::string> reader_lines(const std::string& bytes) {
  std::vector<std::string> texts;
  for (auto& line : split_lines(bytes)) texts.push_back(std::move(line.text));
  return texts;
}

ByteFindings file_byte_findings(const std::string& name, const std::string& bytes, int lines_read) {
  ByteFindings findings;
  auto& problems = findings.problems;
  const auto lines = split_lines(bytes);

  std::optional<std::size_t> first_lf;
  int other_lf = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].end == LineEnd::lf) {
      // Only the first LF line gets a message; the others are counted into it, so a file written
      // with LF throughout gives one problem, not hundreds.
      if (first_lf) {
        ++other_lf;
      } else {
        first_lf = i;
      }
    } else if (lines[i].end == LineEnd::cr) {
      // CR CR LF: an editor shows one line, matcher reads an empty one after it.
      if (i + 1 < lines.size() && lines[i + 1].text.empty() && lines[i + 1].end == LineEnd::crlf) {
        problems.push_back(at_line(name, i) + "ends in CR CR LF, which matcher reads as this line and an empty one after it");
      } else {
        problems.push_back(at_line(name, i) + "ends in CR alone, which matcher takes as the end of a line");
      }
    }
  }
  if (first_lf) {
    problems.push_back(at_line(name, *first_lf) + "ends in LF alone, not in CR LF as the lines of the disk's files do" +
                       more_lines(other_lf));
  }

  const std::size_t mark = bytes.find(end_of_file_mark);
  // A mark followed only by more marks and line ends hides no text, so it is not reported.
  if (mark != std::string::npos && bytes.find_first_not_of(std::string("\x1a\r\n", 3), mark) != std::string::npos) {
    problems.push_back(name + ", line " + std::to_string(lines.size() + (lines.empty() || lines.back().end != LineEnd::none ? 1 : 0)) +
                       ": a Ctrl-Z (character 26) ends the file there for matcher, which reads nothing after it");
  }

  // The limit is capped at the number of lines, since a short or cut-off file may hold fewer than
  // lines_read.
  const std::size_t looked_at = lines_read > 0 ? std::min(lines.size(), static_cast<std::size_t>(lines_read)) : lines.size();
  for (std::size_t i = 0; i < looked_at; ++i) {
    if (!looks_like_utf8(lines[i].text)) continue;
    findings.notes.push_back(at_line(name, i) + "looks like UTF-8 text, which matcher shows in code page 437 as " +
                             in_quotes(lines[i].text) + " (quizlib make writes quiz texts in code page 437)");
  }
  return findings;
}

}  // namespace quizlib
