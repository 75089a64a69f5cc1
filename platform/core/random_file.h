// A file of fixed-length records, read one record after another into a
// buffer that define_fields splits into text fields.
#pragma once

#include <string>
#include <vector>

#include "platform/base/types.h"

namespace orrery {

class RandomFile {
 public:
  // Creates a missing file (empty); opens it for reading only when asked to
  // or when writing is refused, since records are only read.
  RandomFile(std::string name, const std::string& path, int record_length, bool read_only = false);
  ~RandomFile();
  RandomFile(const RandomFile&) = delete;
  RandomFile& operator=(const RandomFile&) = delete;

  void define_fields(const std::vector<int>& widths);
  void get_record();  // the next record; bytes past the end of the file are NUL
  Text field(int index) const;
  long long length() const;

 private:
  std::string name_;
  int fd_ = -1;
  int record_length_ = 128;
  long long next_record_ = 1;
  std::vector<int> field_widths_;
  std::string record_;
};

}  // namespace orrery
