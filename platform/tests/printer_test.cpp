// The printer device: jobs appended to the printer file in UTF-8 with LF
// line ends, or handed to a command; failures to deliver are reported.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>

#include "platform/core/printer.h"
#include "platform/tests/test_support.h"

namespace orrery {
namespace {

using testing::file1;
using testing::make_run;
using testing::TempFolder;

Settings printer_settings(const std::string& printer) {
  Settings settings;
  settings.printer = printer;
  return settings;
}

TEST(Printer, JobsAreAppendedInUtf8WithLineFeeds) {
  TempFolder folder(TempFolder::Use::work_in);
  auto run = make_run(printer_settings("paper.txt"));
  Runtime& rt = run.rt();
  for (int job = 1; job <= 2; ++job) {
    rt.open_file("LPT1:", FileMode::output, file1);
    rt.write_text(file1, "Caf\x82");
    rt.tab_to(file1, 8);
    rt.write_line(file1, "\x9c" "5");
    rt.write_text(file1, "cr\ralone\nlf\r");
    rt.write_line(file1, "");
    rt.close_file(file1);
  }
  const std::string job = "Caf\u00e9   \u00a35\ncr\nalone\nlf\n\n";
  EXPECT_EQ(folder.read("paper.txt"), job + job);
  EXPECT_EQ(run.backend->events, (std::vector<std::string>{"print_open lpt1:", "print_close lpt1:",
                                                           "print_open lpt1:", "print_close lpt1:"}));
}

TEST(Printer, ACommandReceivesTheJobOnItsInput) {
  TempFolder folder(TempFolder::Use::work_in);
  auto run = make_run(printer_settings("|tee job.txt"));
  Runtime& rt = run.rt();
  rt.open_file("lpt1:", FileMode::output, file1);
  const std::string line(100, '=');
  for (int i = 0; i < 2000; ++i) rt.write_line(file1, line);  // more than a pipe holds
  rt.close_file(file1);
  EXPECT_EQ(folder.read("job.txt").size(), 2000u * 101u);
}

// Told as each job is delivered, with the whole path: a reader who started
// the program from the desktop learns where the paper went.
TEST(Printer, EachDeliveredJobIsToldWithTheWholePathOfItsFile) {
  TempFolder folder(TempFolder::Use::work_in);
  const struct {
    const char* printer;
    std::string told;
  } cases[] = {
      {"paper.txt", "printout appended to " + (folder.path() / "paper.txt").string()},
      {"./sub/../paper.txt", "printout appended to " + (folder.path() / "paper.txt").string()},
      {"|true", "printout handed to 'true'"},
  };
  std::filesystem::create_directory(folder.path() / "sub");
  for (const auto& c : cases) {
    auto run = make_run(printer_settings(c.printer));
    Runtime& rt = run.rt();
    rt.open_file("lpt1:", FileMode::output, file1);
    rt.write_line(file1, "x");
    EXPECT_TRUE(run.backend->printouts.empty()) << c.printer << ": not before the job is delivered";
    rt.close_file(file1);
    EXPECT_EQ(run.backend->printouts, std::vector<std::string>{c.told}) << c.printer;
  }
}

// A job whose text could not be written is not told as delivered, though
// its file closes.
TEST(Printer, AJobThatCouldNotBeWrittenIsNotToldAsDelivered) {
  auto run = make_run(printer_settings("/dev/full"));
  Runtime& rt = run.rt();
  rt.open_file("lpt1:", FileMode::output, file1);
  EXPECT_THROW(rt.write_line(file1, std::string(8192, 'x')), PrinterFailure);
  rt.close_file(file1);
  EXPECT_TRUE(run.backend->printouts.empty()) << run.backend->printouts.front();
}

TEST(Printer, ACommandThatReadsNothingDoesNotEndThisProgram) {
  // The job is larger than a pipe holds; writing to a command that has gone
  // must not raise SIGPIPE here.
  TempFolder folder(TempFolder::Use::work_in);
  auto run = make_run(printer_settings("|true"));
  Runtime& rt = run.rt();
  rt.open_file("lpt1:", FileMode::output, file1);
  for (int i = 0; i < 2000; ++i) rt.write_line(file1, std::string(100, '-'));
  EXPECT_NO_THROW(rt.close_file(file1));
}

TEST(Printer, UndeliverableJobsArePrinterFailures) {
  TempFolder folder(TempFolder::Use::work_in);
  const struct {
    std::string printer;
    std::string message_start;
  } cases[] = {
      {"|false", "printer job not delivered: 'false' exited with status 1"},
      {"|no-such-printer-command-here",
       "printer job not delivered: cannot start 'no-such-printer-command-here': no such command"},
      {"|ls no-such-entry", "printer job not delivered: 'ls no-such-entry' exited with status 2: "},
  };
  for (const auto& c : cases) {
    auto run = make_run(printer_settings(c.printer));
    Runtime& rt = run.rt();
    rt.open_file("LPT1:", FileMode::output, file1);
    rt.write_line(file1, "job");
    try {
      rt.close_file(file1);
      ADD_FAILURE() << "no failure for " << c.printer;
    } catch (const PrinterFailure& failure) {
      EXPECT_EQ(std::string(failure.what()).rfind(c.message_start, 0), 0u) << failure.what();
    }
    // The number was freed all the same.
    rt.open_file("LPT1:", FileMode::output, file1);
  }
}

TEST(Printer, AnUnwritablePrinterFileIsNotReadyAtOpen) {
  TempFolder folder(TempFolder::Use::work_in);
  auto run = make_run(printer_settings("no-folder/lpt1.txt"));
  try {
    run.rt().open_file("LPT1:", FileMode::output, file1);
    ADD_FAILURE() << "no failure";
  } catch (const PrinterFailure& failure) {
    EXPECT_STREQ(failure.what(), "printer not ready: cannot write no-folder/lpt1.txt: no such file");
  }
}

// A printer that keeps the program waiting has a bounded time; a short one
// here so that the test stays fast.
constexpr double short_timeout_ms = 200;

double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

TEST(Printer, ACommandThatNeverEndsFailsOnceItsTimeIsUp) {
  TempFolder folder(TempFolder::Use::work_in);
  // A command that leaves a program of its own running behind it is done
  // when it ends itself.
  folder.write("leaves-one-running", "#!/bin/sh\nsleep 3 &\n");
  ASSERT_EQ(::chmod((folder.path() / "leaves-one-running").c_str(), 0700), 0);
  const struct {
    std::string command;
    std::string failure;  // "" when the job is delivered
  } cases[] = {
      {"sleep 100", "printer job not delivered: 'sleep 100' did not finish within 0.2 s of its job"},
      {"yes", "printer job not delivered: 'yes' did not finish within 0.2 s of its job"},
      {"./leaves-one-running", ""},
  };
  for (const auto& c : cases) {
    const auto start = std::chrono::steady_clock::now();
    try {
      deliver_to_command(c.command, std::string(200'000, 'x'), short_timeout_ms);
      EXPECT_EQ(c.failure, "") << c.command;
    } catch (const PrinterFailure& failure) {
      EXPECT_EQ(failure.what(), c.failure) << c.command;
    }
    EXPECT_LT(seconds_since(start), 2.5) << c.command;
  }
}

TEST(Printer, APipeThatNobodyReadsIsNotReady) {
  TempFolder folder(TempFolder::Use::work_in);
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  PrinterRecord record;
  // Nobody there at all.
  try {
    PrinterJob job("pipe", record, short_timeout_ms);
    ADD_FAILURE() << "a pipe without a reader was taken";
  } catch (const PrinterFailure& failure) {
    EXPECT_STREQ(failure.what(), "printer not ready: cannot write pipe: nothing reads it (waited 0.2 s)");
  }
  // A reader that takes nothing: the job fills the pipe and then waits.
  const int reader = ::open("pipe", O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  PrinterJob job("pipe", record, short_timeout_ms);
  try {
    for (int i = 0; i < 2000; ++i) job.write_line(std::string(100, '-'));
    ADD_FAILURE() << "a pipe that takes nothing took the job";
  } catch (const PrinterFailure& failure) {
    EXPECT_STREQ(failure.what(), "printer not ready: cannot write pipe: it took nothing for 0.2 s");
  }
  ::close(reader);
}

}  // namespace
}  // namespace orrery
