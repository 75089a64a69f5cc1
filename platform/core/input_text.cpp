// Line ends are CR LF, LF alone or CR alone, so files written on any system
// read the same; Ctrl-Z marks the end of a DOS text file.
#include "platform/core/input_text.h"

#include "platform/base/failure.h"
#include "platform/base/numbers.h"

namespace orrery {

namespace {
constexpr char end_of_file_mark = 26;
bool is_blank(char ch) { return ch == ' ' || ch == '\t'; }
}  // namespace

InputText::InputText(std::string name, std::string contents) : name_(std::move(name)), data_(std::move(contents)) {
  const std::size_t mark = data_.find(end_of_file_mark);
  // Cutting the data here lets the other methods take the end of data_ as the end of the file,
  // with no test for the mark.
  if (mark != std::string::npos) data_.resize(mark);
}

bool InputText::at_line_end() const { return pos_ < data_.size() && (data_[pos_] == '\r' || data_[pos_] == '\n'); }

void InputText::consume_line_end() {
  if (pos_ >= data_.size()) return;
  if (data_[pos_] == '\r') {
    ++pos_;
    // CR LF is taken as one line end; a second LF stays and ends an empty line.
    if (pos_ < data_.size() && data_[pos_] == '\n') ++pos_;
  } else if (data_[pos_] == '\n') {
    ++pos_;
  }
}

void InputText::skip_blanks() {
  while (pos_ < data_.size() && is_blank(data_[pos_])) ++pos_;
}

void InputText::require_more() const {
  if (at_end()) throw Failure(name_ + ": read past the end of the file");
}

// The line end is consumed but not returned. "a" followed by a final LF is one line, with no empty
// line after it, and a last line without a line end is still returned.
Text InputText::read_line() {
  require_more();
  const std::size_t begin = pos_;
  while (pos_ < data_.size() && !at_line_end()) ++pos_;
  Text line = data_.substr(begin, pos_ - begin);
  consume_line_end();
  return line;
}

// The check comes before the blanks are skipped, so a file with only blanks left yields one empty
// item, not a Failure.
Text InputText::read_item() {
  require_more();
  skip_blanks();
  Text item;
  if (pos_ < data_.size() && data_[pos_] == '"') {
    ++pos_;
    const std::size_t begin = pos_;
    while (pos_ < data_.size() && data_[pos_] != '"' && !at_line_end()) ++pos_;
    // Blanks inside the quotes are kept, and a missing closing quote ends the item at the line
    // end. From "a, b" x,c come the items a, b and c, the first with its comma.
    item = data_.substr(begin, pos_ - begin);
    if (pos_ < data_.size() && data_[pos_] == '"') ++pos_;
    // Whatever follows the closing quote, up to the separator, is dropped.
    while (pos_ < data_.size() && data_[pos_] != ',' && !at_line_end()) ++pos_;
  } else {
    const std::size_t begin = pos_;
    while (pos_ < data_.size() && data_[pos_] != ',' && !at_line_end()) ++pos_;
    item = data_.substr(begin, pos_ - begin);
    while (!item.empty() && is_blank(item.back())) item.pop_back();
  }
  if (pos_ < data_.size() && data_[pos_] == ',') {
    ++pos_;
  } else {
    // Only one line end is taken, so an empty line reads as an empty item.
    consume_line_end();
  }
  return item;
}

// Blanks and line ends before the number are passed over, so empty lines are no items here, and a
// file with nothing else left is a Failure.
float InputText::read_number_item() {
  while (pos_ < data_.size() && (is_blank(data_[pos_]) || at_line_end())) ++pos_;
  require_more();
  const std::size_t begin = pos_;
  while (pos_ < data_.size() && data_[pos_] != ',' && !is_blank(data_[pos_]) && !at_line_end()) ++pos_;
  const float value = text_number(data_.substr(begin, pos_ - begin));
  // A blank also ends a number, so a comma after blanks still belongs to it: "12 , 5" gives 12 and
  // 5, as "12 5" does.
  skip_blanks();
  if (pos_ < data_.size() && data_[pos_] == ',') {
    ++pos_;
  } else {
    consume_line_end();
  }
  return value;
}

}  // namespace orrery
