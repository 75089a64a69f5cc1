// The printer device: jobs appended to the printer file in UTF-8 with LF
// line ends, or handed to a command; failures to deliver are reported.
#include <gtest/gtest.h>

#include "platform/tests/test_support.h"

namespace orrery {
namespace {

using testing::make_run;
using testing::TempFolder;

const File file1{1};

Settings printer_settings(const std::string& printer) {
  Settings settings;
  settings.printer = printer;
  return settings;
}

TEST(Printer, JobsAreAppendedInUtf8WithLineFeeds) {
  TempFolder folder;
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
  TempFolder folder;
  auto run = make_run(printer_settings("|tee job.txt"));
  Runtime& rt = run.rt();
  rt.open_file("lpt1:", FileMode::output, file1);
  const std::string line(100, '=');
  for (int i = 0; i < 2000; ++i) rt.write_line(file1, line);  // more than a pipe holds
  rt.close_file(file1);
  EXPECT_EQ(folder.read("job.txt").size(), 2000u * 101u);
}

TEST(Printer, ACommandThatReadsNothingDoesNotEndThisProgram) {
  // The job is larger than a pipe holds; writing to a command that has gone
  // must not raise SIGPIPE here.
  TempFolder folder;
  auto run = make_run(printer_settings("|true"));
  Runtime& rt = run.rt();
  rt.open_file("lpt1:", FileMode::output, file1);
  for (int i = 0; i < 2000; ++i) rt.write_line(file1, std::string(100, '-'));
  EXPECT_NO_THROW(rt.close_file(file1));
}

TEST(Printer, UndeliverableJobsArePrinterFailures) {
  TempFolder folder;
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
  TempFolder folder;
  auto run = make_run(printer_settings("no-folder/lpt1.txt"));
  try {
    run.rt().open_file("LPT1:", FileMode::output, file1);
    ADD_FAILURE() << "no failure";
  } catch (const PrinterFailure& failure) {
    EXPECT_STREQ(failure.what(), "printer not ready: cannot write no-folder/lpt1.txt: no such file");
  }
}

}  // namespace
}  // namespace orrery
