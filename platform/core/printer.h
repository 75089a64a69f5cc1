// The printer device "lpt1:". Each job is appended to the printer file in
// UTF-8 with LF line ends, or, for a setting "|command", handed whole to that
// command's standard input when the job is closed.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/base/failure.h"
#include "platform/base/settings.h"
#include "platform/core/output_channel.h"
#include "platform/core/printer_file.h"

namespace orrery {

// Code page 437 text as UTF-8, each line end (CR LF, CR or LF) as one LF.
// pending_cr carries a CR at the end of one piece over to the next.
std::string printer_text(const Text& text, bool& pending_cr);

// How long a printer may keep the program waiting, unless the settings say
// otherwise: a printer that is switched on in that time is still in time.
inline constexpr double default_printer_timeout_ms = 1000 * setting_default_number(Setting::printer_timeout);

// Runs command (split at blanks, no shell) with text on its standard input;
// a command that cannot start, fails, or has not finished timeout_ms after
// it last read (or after the end of its input) is a PrinterFailure. The
// interrupt cuts the wait short.
void deliver_to_command(const std::string& command, const std::string& text,
                        double timeout_ms = default_printer_timeout_ms, const WaitInterrupt& interrupt = {});

// What became of a run's printer jobs, for the user at the end of the run:
// a program may catch a printer failure and show only its own words.
struct PrinterRecord {
  std::string destination;  // "appended to lpt1.txt", "handed to 'lp'"
  // The last job's, with the file's whole path ("appended to /home/ann/lpt1.txt"),
  // for a notice at once wherever the run was started from.
  std::string last_destination;
  int delivered = 0;
  std::vector<std::string> failures;  // each failure's message, in order
};

// One line for the jobs delivered, then one for each failure.
std::vector<std::string> printer_report_lines(const PrinterRecord& record);

class PrinterJob : public OutputChannel {
 public:
  // The job records its delivery or its failure in record, which outlives it;
  // the interrupt (the back end's) cuts its waits short.
  PrinterJob(const std::string& printer_setting, PrinterRecord& record,
             double timeout_ms = default_printer_timeout_ms, WaitInterrupt interrupt = {});
  ~PrinterJob() override;
  PrinterJob(const PrinterJob&) = delete;
  PrinterJob& operator=(const PrinterJob&) = delete;
  void close() override;
  long long length() override { return bytes_; }

 protected:
  void emit(const Text& text) override;

 private:
  [[noreturn]] void failed(const PrinterFailure& failure);

  PrinterRecord& record_;
  std::string command_;  // empty: the job goes to the printer file
  std::string file_name_;
  std::optional<PrinterFile> file_;
  double timeout_ms_ = default_printer_timeout_ms;
  WaitInterrupt interrupt_;
  std::string job_;
  bool pending_cr_ = false;
  long long bytes_ = 0;
  bool write_failed_ = false;  // part of the job is missing: it is not told as delivered
};

}  // namespace orrery
