// Text written to a numbered file or the printer, with the column of the
// output line kept for tab_to and skip. The screen device is not one of
// these: its column is the screen cursor.
#pragma once

#include <cstdio>
#include <string>

#include "platform/base/types.h"

namespace orrery {

class OutputChannel {
 public:
  virtual ~OutputChannel() = default;
  void write_text(const Text& text);
  void write_line(const Text& text);
  void tab_to(int column);  // past the column: a line end first
  void skip(int count);
  // Delivers what was written; may throw. Called once.
  virtual void close() = 0;
  virtual long long length() = 0;

 protected:
  virtual void emit(const Text& text) = 0;

 private:
  int column_ = 1;
};

// A disk file opened for output (emptied) or append.
class DiskOutput : public OutputChannel {
 public:
  DiskOutput(std::string name, const std::string& path, bool append);
  ~DiskOutput() override;
  DiskOutput(const DiskOutput&) = delete;
  DiskOutput& operator=(const DiskOutput&) = delete;
  void close() override;
  long long length() override;

 protected:
  void emit(const Text& text) override;

 private:
  std::string name_;
  std::FILE* stream_ = nullptr;
};

}  // namespace orrery
