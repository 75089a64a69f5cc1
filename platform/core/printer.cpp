// The printer: a file that collects every job, or a command (like lp) that
// takes each job when it is closed. A job that cannot be delivered is
// reported, never dropped in silence.
#include "platform/core/printer.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/codepage437.h"
#include "platform/core/file_names.h"
#include "platform/failure.h"

extern char** environ;

namespace orrery {

namespace {

std::vector<std::string> split_at_blanks(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char ch : text) {
    if (ch == ' ' || ch == '\t') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += ch;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

[[noreturn]] void not_delivered(const std::string& why) { throw PrinterFailure("printer job not delivered: " + why); }

std::string first_line(const std::string& text) {
  std::size_t begin = 0;
  while (begin < text.size() && (text[begin] == '\n' || text[begin] == ' ')) ++begin;
  const std::size_t end = text.find('\n', begin);
  return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Ignores SIGPIPE while it lives, so that a command that stops reading makes
// write fail with EPIPE instead of ending this program.
class IgnoreSigpipe {
 public:
  IgnoreSigpipe() {
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, &saved_);
  }
  ~IgnoreSigpipe() { sigaction(SIGPIPE, &saved_, nullptr); }
  IgnoreSigpipe(const IgnoreSigpipe&) = delete;
  IgnoreSigpipe& operator=(const IgnoreSigpipe&) = delete;

 private:
  struct sigaction saved_ {};
};

class Fd {
 public:
  explicit Fd(int fd = -1) : fd_(fd) {}
  ~Fd() { reset(); }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fd_; }
  void reset() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Writes text to the child's input while collecting its error output, so
// that neither side can block the other. Returns when both are done.
std::string exchange(Fd& input, Fd& errors, const std::string& text) {
  std::string error_text;
  std::size_t written = 0;
  if (text.empty()) input.reset();
  while (errors.get() >= 0 || input.get() >= 0) {
    pollfd fds[2] = {{errors.get(), POLLIN, 0}, {input.get(), POLLOUT, 0}};
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    if (input.get() >= 0 && (fds[1].revents & (POLLOUT | POLLERR | POLLHUP)) != 0) {
      const ssize_t n = ::write(input.get(), text.data() + written, text.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      // EPIPE: the command stopped reading; its exit status tells the rest.
      if ((n < 0 && errno != EAGAIN && errno != EINTR) || written == text.size()) input.reset();
    }
    if (errors.get() >= 0 && (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) != 0) {
      char buffer[4096];
      const ssize_t n = ::read(errors.get(), buffer, sizeof buffer);
      if (n > 0) {
        if (error_text.size() < 65536) error_text.append(buffer, static_cast<std::size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        errors.reset();
      }
    }
  }
  input.reset();
  errors.reset();
  return error_text;
}

}  // namespace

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
      append_utf8(out, cp437_to_unicode(static_cast<std::uint8_t>(ch)));
    }
  }
  return out;
}

void deliver_to_command(const std::string& command, const std::string& text) {
  const std::vector<std::string> words = split_at_blanks(command);
  if (words.empty()) not_delivered("no command after '|'");
  std::vector<char*> argv;
  for (const std::string& word : words) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);

  int input_pipe[2] = {-1, -1};
  int error_pipe[2] = {-1, -1};
  if (::pipe2(input_pipe, O_CLOEXEC) != 0) not_delivered("cannot start '" + command + "': " + cause_text(errno));
  Fd input_read(input_pipe[0]), input_write(input_pipe[1]);
  if (::pipe2(error_pipe, O_CLOEXEC) != 0) not_delivered("cannot start '" + command + "': " + cause_text(errno));
  Fd error_read(error_pipe[0]), error_write(error_pipe[1]);
  ::fcntl(input_write.get(), F_SETFL, O_NONBLOCK);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input_read.get(), 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, error_write.get(), 2);
  pid_t child = 0;
  const int spawn_error = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawn_error == ENOENT) not_delivered("cannot start '" + command + "': no such command");
  if (spawn_error != 0) not_delivered("cannot start '" + command + "': " + cause_text(spawn_error));
  input_read.reset();
  error_write.reset();

  std::string error_text;
  {
    const IgnoreSigpipe ignore;
    error_text = exchange(input_write, error_read, text);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  const std::string detail = first_line(error_text);
  const std::string suffix = detail.empty() ? "" : ": " + detail;
  if (WIFSIGNALED(status)) {
    not_delivered("'" + command + "' was ended by signal " + std::to_string(WTERMSIG(status)) + suffix);
  }
  if (WIFEXITED(status) && WEXITSTATUS(status) != 0) {
    not_delivered("'" + command + "' exited with status " + std::to_string(WEXITSTATUS(status)) + suffix);
  }
}

std::vector<std::string> printer_report_lines(const PrinterRecord& record) {
  std::vector<std::string> lines;
  if (record.delivered == 1) lines.push_back("the printout was " + record.destination);
  if (record.delivered > 1) {
    lines.push_back(std::to_string(record.delivered) + " printouts were " + record.destination);
  }
  lines.insert(lines.end(), record.failures.begin(), record.failures.end());
  return lines;
}

PrinterJob::PrinterJob(const std::string& printer_setting, PrinterRecord& record) : record_(record) {
  if (!printer_setting.empty() && printer_setting.front() == '|') {
    command_ = printer_setting.substr(1);
    if (split_at_blanks(command_).empty()) failed(PrinterFailure("printer job not delivered: no command after '|'"));
    return;
  }
  file_name_ = printer_setting.empty() ? "lpt1.txt" : printer_setting;
  stream_ = std::fopen(file_name_.c_str(), "abe");
  if (stream_ == nullptr) {
    failed(PrinterFailure("printer not ready: cannot write " + file_name_ + ": " + cause_text(errno)));
  }
}

void PrinterJob::failed(const PrinterFailure& failure) {
  // The same failure again (every later write, the next job) is told once.
  if (record_.failures.empty() || record_.failures.back() != failure.what()) record_.failures.emplace_back(failure.what());
  throw failure;
}

PrinterJob::~PrinterJob() {
  if (stream_ != nullptr) std::fclose(stream_);
}

void PrinterJob::emit(const Text& text) {
  bytes_ += static_cast<long long>(text.size());
  const std::string converted = printer_text(text, pending_cr_);
  if (!command_.empty()) {
    job_ += converted;
    return;
  }
  // Written through at once, so a job is on file even if the run ends early.
  if (std::fwrite(converted.data(), 1, converted.size(), stream_) != converted.size() || std::fflush(stream_) != 0) {
    failed(PrinterFailure("printer not ready: cannot write " + file_name_ + ": " + cause_text(errno)));
  }
}

void PrinterJob::close() {
  if (!command_.empty()) {
    std::string job = std::move(job_);
    job_.clear();
    try {
      deliver_to_command(command_, job);
    } catch (const PrinterFailure& failure) {
      failed(failure);
    }
    record_.destination = "handed to '" + command_ + "'";
    ++record_.delivered;
    return;
  }
  std::FILE* stream = stream_;
  stream_ = nullptr;
  if (std::fclose(stream) != 0) {
    failed(PrinterFailure("printer not ready: cannot write " + file_name_ + ": " + cause_text(errno)));
  }
  record_.destination = "appended to " + file_name_;
  ++record_.delivered;
}

}  // namespace orrery
