// The printer file: a disk file that collects every job, or a pipe or device
// that something reads. Nothing here waits longer than the printer's time
// limit, and Ctrl-C always ends a wait.
#pragma once

#include <string>

#include "platform/backend.h"

namespace orrery {

class PrinterFile {
 public:
  // Opens the file for appending; a pipe that nobody reads yet is waited
  // for up to timeout_ms. A PrinterFailure when the file cannot be had. The
  // interrupt cuts every wait short.
  PrinterFile(std::string name, double timeout_ms, WaitInterrupt interrupt = {});
  ~PrinterFile();
  PrinterFile(const PrinterFile&) = delete;
  PrinterFile& operator=(const PrinterFile&) = delete;

  // Writes all of text; a reader that takes nothing for timeout_ms is a
  // PrinterFailure.
  void write(const std::string& text);
  void close();

 private:
  [[noreturn]] void not_ready(const std::string& cause) const;

  std::string name_;
  double timeout_ms_ = 0;
  WaitInterrupt interrupt_;
  int fd_ = -1;
};

}  // namespace orrery
