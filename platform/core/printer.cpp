// The printer: a file that collects every job, or a command (like lp) that
// takes each job when it is closed. A job that cannot be delivered is
// reported, never dropped in silence.
#include "platform/core/printer.h"

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

#include "platform/base/codepage437.h"
#include "platform/base/failure.h"
#include "platform/base/words.h"
#include "platform/core/command_runner.h"
#include "platform/core/file_names.h"
#include "platform/core/interruptible_wait.h"

namespace orrery {

namespace {

[[noreturn]] void not_delivered(const std::string& why) { throw PrinterFailure("printer job not delivered: " + why); }

// Line feeds and spaces at the front are skipped, so a message that opens with an empty line still
// gives its first words; text of nothing else gives "".
std::string first_line(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size() && (text[begin] == '\n' || text[begin] == ' ')) ++begin;
  const std::size_t end = text.find('\n', begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

}  // namespace

// CR, LF and CR LF each become one line feed. pending_cr carries over to the next call, so a CR LF
// split between two writes, "a" CR and then LF "b", still makes one line end.
std::string printer_text(const Text& text, bool& pending_cr) {
  std::string out;
  for (const char ch : text) {
    if (ch == '\n' && pending_cr) {
      pending_cr = false;
      continue;
    }
    pending_cr = ch == '\r';
    if (ch == '\r' || ch == '\n') {
      out += '\n';
    } else {
      // The cast keeps characters above 127 from turning negative where char is signed.
      append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(ch)));
    }
  }
  return out;
}

void deliver_to_command(const std::string& command, const std::string& text, double timeout_ms,
                        const WaitInterrupt& interrupt) {
  const std::vector<std::string> words = split_at_blanks(command);
  if (words.empty()) not_delivered("no command after '|'");
  // The checks that follow go from the earliest failure to the latest: not started, not finished
  // in time, ended by a signal, exit status other than 0. Returning without a throw means the
  // command exited with 0.
  const CommandRun run = run_with_input(words, text, timeout_ms, interrupt);
  if (run.start_error == ENOENT) not_delivered("cannot start '" + command + "': no such command");
  if (run.start_error != 0) not_delivered("cannot start '" + command + "': " + cause_text(run.start_error));
  if (!run.finished) {
    not_delivered("'" + command + "' did not finish within " + seconds_text(timeout_ms) + " of its job");
  }
  const int status = run.status;
  const std::string detail = first_line(run.error_output);
  const std::string suffix = detail.empty() ? "" : ": " + detail;
  if (WIFSIGNALED(status)) {
    not_delivered("'" + command + "' was ended by signal " + std::to_string(WTERMSIG(status)) + suffix);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    not_delivered("'" + command + "' exited with status " + std::to_string(WEXITSTATUS(status)) + suffix);
  }
}

// With no job delivered, only the failures are listed. For several jobs the destination named is
// that of the last one delivered.
std::vector<std::string> printer_report_lines(const PrinterRecord& record) {
  std::vector<std::string> lines;
  if (record.delivered == 1) lines.push_back("the printout was " + record.destination);
  if (record.delivered > 1) {
    lines.push_back(std::to_string(record.delivered) + " printouts were " + record.destination);
  }
  lines.insert(lines.end(), record.failures.begin(), record.failures.end());
  return lines;
}

PrinterJob::PrinterJob(const std::string& printer_setting, PrinterRecord& record, double timeout_ms,
                       WaitInterrupt interrupt)
    : record_(record), timeout_ms_(timeout_ms), interrupt_(std::move(interrupt)) {
  if (!printer_setting.empty() && printer_setting.front() == '|') {
    // A setting of "|lp" leaves "lp" here. emit and close take an empty command_ to mean a file
    // job, so a command without words must throw on the next line and never become a job.
    command_ = printer_setting.substr(1);
    if (split_at_blanks(command_).empty()) failed(PrinterFailure("printer job not delivered: no command after '|'"));
    return;
  }
  file_name_ = printer_setting.empty() ? setting_entry(Setting::printer).default_value : printer_setting;
  try {
    file_.emplace(file_name_, timeout_ms, interrupt_);
  } catch (const PrinterFailure& failure) {
    failed(failure);
  }
}

// Records the failure, then throws it on to the caller. Only the last entry is compared, so the
// same message is listed again once another has come between.
void PrinterJob::failed(const PrinterFailure& failure) {
  // The same failure again (every later write, the next job) is told once.
  if (record_.failures.empty() || record_.failures.back() != failure.what()) record_.failures.emplace_back(failure.what());
  throw failure;
}

// Delivers nothing: the text of a command job that was never closed is lost with the job.
PrinterJob::~PrinterJob() = default;

void PrinterJob::emit(const Text& text) {
  // Counts the bytes as given, before conversion: a CR LF counts 2 though one line feed goes out,
  // and a write that then fails is counted too.
  bytes_ += static_cast<long long>(text.size());
  const std::string converted = printer_text(text, pending_cr_);
  if (!command_.empty()) {
    // A command job is only gathered here; the command starts in close, with the whole text.
    job_ += converted;
    return;
  }
  // Written through at once, so a job is on file even if the run ends early.
  try {
    file_->write(converted);
  } catch (const PrinterFailure& failure) {
    // Tells close not to count this job as delivered, even if closing the file succeeds.
    write_failed_ = true;
    failed(failure);
  }
}

void PrinterJob::close() {
  if (!command_.empty()) {
    std::string job = std::move(job_);
    // A moved-from string has no promised contents, so it is emptied explicitly.
    job_.clear();
    try {
      deliver_to_command(command_, job, timeout_ms_, interrupt_);
    } catch (const PrinterFailure& failure) {
      failed(failure);
    }
    // Reached only when the command took the job, so a failed job leaves destination and the count
    // as they were.
    record_.destination = "handed to '" + command_ + "'";
    record_.last_destination = record_.destination;
    ++record_.delivered;
    return;
  }
  try {
    file_->close();
  } catch (const PrinterFailure& failure) {
    failed(failure);
  }
  // The failure was recorded when the write threw, so the job ends here without being counted or
  // reported again.
  if (write_failed_) return;
  record_.destination = "appended to " + file_name_;
  std::error_code error;
  const std::filesystem::path whole = std::filesystem::absolute(file_name_, error);
  // The full path is worked out from the current directory at closing: "./out.txt" in /tmp becomes
  // /tmp/out.txt. If that fails, the name stands as it was given, and the delivered job still
  // counts.
  record_.last_destination = "appended to " + (error ? file_name_ : whole.lexically_normal().string());
  ++record_.delivered;
}

}  // namespace orrery
