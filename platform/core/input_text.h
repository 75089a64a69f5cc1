// Reading a text file held whole in memory: whole lines, items separated by
// commas or line ends (double quotes protect commas), and number items.
#pragma once

#include <cstddef>
#include <string>

#include "platform/base/types.h"

namespace orrery {

class InputText {
 public:
  // name is used in messages; a Ctrl-Z in contents ends the file.
  InputText(std::string name, std::string contents);

  Text read_line();
  Text read_item();
  float read_number_item();
  bool at_end() const { return pos_ >= data_.size(); }

 private:
  bool at_line_end() const;
  void consume_line_end();
  void skip_blanks();
  void require_more() const;

  std::string name_;
  std::string data_;
  std::size_t pos_ = 0;
};

}  // namespace orrery
