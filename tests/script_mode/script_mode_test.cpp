// End-to-end tests of script mode: the probe program runs as a subprocess
// with a key script, and the tests read its dumps, event log and printer file.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/command_run.h"
#include "tests/support/script_run.h"

namespace {

using orrery::testing::RunOptions;
using orrery::testing::ScriptResult;
using orrery::testing::run_script;

// The expectations below follow from the probe's loop: it reads one key, logs its codes, prints
// them on row 5, and only then acts on the key.
ScriptResult probe(const std::string& key_script, const RunOptions& options = {}) {
  return run_script(SCRIPT_PROBE, key_script, options);
}

// Counts characters by skipping UTF-8 continuation bytes, those of the form 10xxxxxx. For example,
// é is the bytes C3 A9 and counts once, so a row's length here is its width in cells, which size()
// would overstate.
std::size_t utf8_length(const std::string& text) {
  std::size_t count = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

// The log lines of the keys the probe read, with their times.
std::vector<std::string> reads(const ScriptResult& result) {
  std::vector<std::string> lines;
  // A log line is the time, a space and the event, so the blanks on both sides match "0 read wait
  // 97" as well as the "read poll" lines.
  for (const std::string& line : result.log)
    if (line.find(" read ") != std::string::npos) lines.push_back(line);
  return lines;
}

// Ends each line with a newline, the last one too, so expected texts must end in "\n"; an empty
// list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

TEST(ScriptMode, DumpShowsTheScreenInTheDocumentedFormat) {
  // The snap stands before the key, so the first dump shows the probe waiting for its first key,
  // with row 5 still blank.
  const ScriptResult result = probe("snap \"a\"");
  ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
  ASSERT_EQ(result.dumps.size(), 2u);  // the snap, then the last dump
  const auto& dump = result.dumps[0];
  EXPECT_EQ(dump.number, 1);
  EXPECT_EQ(dump.time_ms, 0);
  EXPECT_EQ(dump.mode, 0);
  EXPECT_EQ(dump.width, 80);
  // The probe parks the cursor at column 1 of row 6 before each read, so this is where a dump
  // taken during a wait finds it.
  EXPECT_EQ(dump.cursor_row, 6);
  EXPECT_EQ(dump.cursor_col, 1);
  EXPECT_TRUE(dump.cursor_on);
  ASSERT_EQ(dump.rows.size(), 25u);
  ASSERT_EQ(dump.attributes.size(), 25u);
  // dump.row() counts from 1 while the attributes vector counts from 0, hence r - 1. An attribute
  // takes two hex digits per cell, so 80 cells give 160 characters.
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(utf8_length(dump.row(r)), 80u) << "row " << r;
    EXPECT_EQ(dump.attributes[static_cast<std::size_t>(r - 1)].size(), 160u) << "row " << r;
  }
  // Characters 1, 19 and 127 as their glyphs, 0 as a blank, 255 as U+00A0.
  EXPECT_EQ(dump.screen(),
            "SCRIPT PROBE\n"
            "☺‼⌂ \u00a0|\n"
            "ATTR\n"
            "\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n\n");
  // An attribute is background times 16 plus foreground: colors 14 on 1 give 0x1E. Ten digits
  // cover five cells, the four letters of ATTR and the blank after them; index 2 is row 3.
  EXPECT_EQ(dump.attributes[2].substr(0, 10), "1E1E1E1E07");  // yellow on blue, then white on black
  EXPECT_EQ(dump.attribute(1, 1), 0x07);

  const auto& last = result.dumps[1];
  EXPECT_EQ(last.number, 2);
  // The probe pads the text with blanks to wipe a longer code left from the key before, so the row
  // is compared trimmed.
  EXPECT_EQ(last.trimmed_row(5), "KEY 97");
}

TEST(ScriptMode, FortyColumnDump) {
  // The snap is held until "w" has been handled, so the first dump already shows the screen
  // cleared and redrawn at 40 columns.
  const ScriptResult result = probe("\"w\" snap");
  ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
  ASSERT_FALSE(result.dumps.empty());
  const auto& dump = result.dumps[0];
  EXPECT_EQ(dump.width, 40);
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(utf8_length(dump.row(r)), 40u) << "row " << r;
    EXPECT_EQ(dump.attributes[static_cast<std::size_t>(r - 1)].size(), 80u) << "row " << r;
  }
  EXPECT_EQ(dump.trimmed_row(1), "SCRIPT PROBE");
}

TEST(ScriptMode, SnapWaitsForItsTimeAndForTheKeysBeforeIt) {
  struct Case {
    std::string script;
    long long time_ms;   // of the first dump
    std::string key_row; // row 5 of it
  };
  // Two cases turn on the rounding of time. With "pa" the program is polling in steps of 10 ms,
  // yet the snap is stamped 35 and not 40. With "d" the snap falls due at 100, inside the pause,
  // and is put off to 250; row 5 still shows 100, the code of "d", because "x" is not yet read.
  const std::vector<Case> cases = {
      // A snap that comes due while the program waits shows the screen it
      // waits on, at the snap's own time.
      {"\"a\" wait:100 snap \"b\"", 100, "KEY 97"},
      {"\"a\" wait:50 snap wait:50 \"b\"", 50, "KEY 97"},
      {"\"pa\" wait:35 snap \"b\"", 35, "KEY 97"},
      {"\"ab\" snap", 0, "KEY 98"},
      // "x" is pressed at 0 but taken after the pause of 250 ms.
      {"\"dx\" snap", 250, "KEY 120"},
      {"\"d\" wait:100 snap \"x\"", 250, "KEY 100"},
      // A trapped key is taken when its trap has been handled; the probe
      // handles traps between polls.
      {"\"kp\" wait:10 F1 snap wait:100 \"z\"", 10, "KEY 112"},
  };
  for (const Case& c : cases) {
    const ScriptResult result = probe(c.script);
    ASSERT_EQ(result.exit_status, 0) << c.script << "\n" << result.stderr_text;
    // The snap and the closing dump make at least two; the checks below look at the first.
    ASSERT_GE(result.dumps.size(), 2u) << c.script;
    EXPECT_EQ(result.dumps[0].time_ms, c.time_ms) << c.script;
    EXPECT_EQ(result.dumps[0].trimmed_row(5), c.key_row) << c.script;
  }
}

TEST(ScriptMode, TrappedKeyRunsItsHandlerAndNeverReachesTheBuffer) {
  // "k" sets the trap on F1 and "p" switches to polling, where events are checked after each empty
  // poll, so the handler can run before "z" arrives at 10 + 10 = 20 ms.
  const ScriptResult result = probe("\"kp\" wait:10 F1 wait:10 \"z\"");
  ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
  EXPECT_TRUE(result.logged("trap F1")) << joined(result.log);
  // An F1 that reached the buffer would add a read line with the codes 0 59.
  EXPECT_EQ(joined(reads(result)), "0 read wait 107\n0 read wait 112\n20 read poll 122\n");
}

TEST(ScriptMode, KeysComeAtTheirTimesWithTheirCodes) {
  struct Case {
    std::string script;
    std::string reads;
  };
  // An extended key is the two codes 0 and 72 for Up: a waiting read returns them one at a time,
  // which makes two log lines, while a poll returns both at once. In the last case F10 is pressed
  // at 35 and found by the poll at 40, the next multiple of 10.
  const std::vector<Case> cases = {
      {"\"a\" wait:100 \"b\" wait:50 \"c\"", "0 read wait 97\n100 read wait 98\n150 read wait 99\n"},
      // Keys pressed during a pause stay queued until it ends.
      {"\"d\" wait:100 \"b\"", "0 read wait 100\n250 read wait 98\n"},
      {"Up", "0 read wait 0\n0 read wait 72\n"},
      {"Enter Esc Backspace char:200", "0 read wait 13\n0 read wait 27\n0 read wait 8\n0 read wait 200\n"},
      // A polling program lets 10 ms pass per empty poll and gets whole keys.
      {"\"p\" Up wait:35 F10", "0 read wait 112\n0 read poll 0 72\n40 read poll 0 68\n"},
  };
  for (const Case& c : cases) {
    const ScriptResult result = probe(c.script);
    EXPECT_EQ(result.exit_status, 0) << c.script << "\n" << result.stderr_text;
    EXPECT_EQ(joined(reads(result)), c.reads) << c.script;
  }
}

TEST(ScriptMode, ClockStartsAtTheSettingAndFollowsVirtualTime) {
  struct Case {
    std::string clock;
    std::string script;
    std::string event;
  };
  // The expected clock is the setting plus the virtual time passed: 3600.5 + 0.250 = 3600.750, and
  // 86399.5 + 1.000 = 86400.5, which is 0.500 after midnight. The pause of "d" moves the clock
  // just as a wait in the script does.
  const std::vector<Case> cases = {
      {"", "\"c\"", "0 clock 0.000"},
      {"3600.5", "wait:250 \"c\"", "250 clock 3600.750"},
      {"100", "\"d\" \"c\"", "250 clock 100.250"},
      // Seconds past midnight turn over at midnight.
      {"86399.5", "wait:1000 \"c\"", "1000 clock 0.500"},
  };
  for (const Case& c : cases) {
    RunOptions options;
    // An empty clock in a case means the variable is not set at all, and the clock then starts at
    // 0.
    if (!c.clock.empty()) options.env["ORRERY_CLOCK"] = c.clock;
    const ScriptResult result = probe(c.script, options);
    EXPECT_EQ(result.exit_status, 0) << c.script << "\n" << result.stderr_text;
    bool found = false;
    for (const std::string& line : result.log) found = found || line == c.event;
    EXPECT_TRUE(found) << "clock " << c.clock << ", script " << c.script << "\n" << joined(result.log);
  }
}

TEST(ScriptMode, EveryEndReasonWithItsLogAndStatus) {
  struct Case {
    std::string script;
    std::string reason;
    int status;
    std::string last_lines;  // the end of the log
    long long end_ms;        // the time of the last dump
  };
  // A script that ends in a key ends with "keys" when the program asks for another; one that ends
  // in a wait ends with "time" when the wait is over. That end can cut a pause short: "d" pauses
  // until 250, but the run stops at 100. "L" pauses 60,000 ms at a time without asking for a key,
  // so it reaches the limit of 3,600,000 ms.
  const std::vector<Case> cases = {
      {"\"a\"", "keys", 0, "0 read wait 97\n0 end keys\n", 0},
      {"", "keys", 0, "0 end keys\n", 0},
      {"\"a\" wait:300", "time", 0, "0 read wait 97\n300 end time\n", 300},
      {"\"d\" wait:100", "time", 0, "0 read wait 100\n100 end time\n", 100},
      {"\"g\"", "started", 0, "0 read wait 103\n0 start_program GOMENU\n0 end started\n", 0},
      {"\"q\" \"x\"", "program", 0, "0 read wait 113\n0 end program\n", 0},
      {"\"L\"", "limit", 0, "0 read wait 76\n3600000 end limit\n", 3'600'000},
      // A program that polls without end, with the next key past the hour.
      {"\"p\" wait:4000000 \"x\"", "limit", 0, "0 read wait 112\n3600000 end limit\n", 3'600'000},
      {"\"p\" wait:95", "time", 0, "0 read wait 112\n95 end time\n", 95},
  };
  for (const Case& c : cases) {
    const ScriptResult result = probe(c.script);
    EXPECT_EQ(result.end_reason(), c.reason) << c.script;
    EXPECT_EQ(result.exit_status, c.status) << c.script << "\n" << result.stderr_text;
    const std::string log = joined(result.log);
    EXPECT_TRUE(log.ends_with(c.last_lines)) << c.script << "\nlog:\n" << log;
    // Every run leaves its last screen.
    ASSERT_FALSE(result.dumps.empty()) << c.script;
    EXPECT_EQ(result.last_dump().trimmed_row(1), "SCRIPT PROBE") << c.script;
    // The closing dump carries the time at which the run ended, the same as the "end" line of the
    // log.
    EXPECT_EQ(result.last_dump().time_ms, c.end_ms) << c.script;
  }
}

TEST(ScriptMode, RunTimeFailureEndsWithErrorAndStatusOne) {
  const ScriptResult result = probe("\"f\" \"x\"");
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_EQ(result.end_reason(), "error");
  // Events are the log lines without their times, so they can be compared whole.
  const std::vector<std::string> events = result.events();
  ASSERT_GE(events.size(), 2u);
  // The error is the last event but one, because "end error" closes the log; the size check above
  // keeps this index in range.
  const std::string& error = events[events.size() - 2];
  // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
  ASSERT_EQ(error.rfind("error ", 0), 0u) << joined(result.log);
  EXPECT_NE(error.find("MISSING.DAT"), std::string::npos) << error;
  // The message shown to the user is the one logged.
  EXPECT_NE(result.stderr_text.find(error.substr(6)), std::string::npos) << result.stderr_text;
  EXPECT_EQ(events.back(), "end error");
  EXPECT_FALSE(result.dumps.empty());
}

TEST(ScriptMode, ToneIsLoggedAndTakesItsTime) {
  // 4 ticks of 1/18.2 s.
  const ScriptResult result = probe("\"t\" \"a\"");
  ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
  // 4 / 18.2 s is 219.78 ms. The "a" is already queued at 0 but is read after the tone, at 220 in
  // whole milliseconds.
  EXPECT_EQ(joined(result.log), "0 read wait 116\n0 tone 440.00 219.78\n220 read wait 97\n220 end keys\n");
}

TEST(ScriptMode, PrinterOutputIsAppendedAsUtf8) {
  RunOptions options;
  options.files["lpt1.txt"] = "EARLIER\n";
  const ScriptResult result = probe("\"l\" wait:10 \"l\"", options);
  ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
  // The probe prints byte 0x82, which is é in code page 437, and the file holds it as UTF-8. The
  // earlier text stays in front, and the second job, which opens the printer anew, adds to the
  // first.
  EXPECT_EQ(result.printer, "EARLIER\nPRINTED é LINE\nPRINTED é LINE\n");
  std::vector<std::string> printer_events;
  for (const std::string& line : result.log)
    if (line.find(" print_") != std::string::npos) printer_events.push_back(line);
  EXPECT_EQ(joined(printer_events), "0 print_open lpt1:\n0 print_close lpt1:\n10 print_open lpt1:\n10 print_close lpt1:\n");
}

TEST(ScriptMode, PrinterFileFromTheSetting) {
  RunOptions options;
  options.env["ORRERY_PRINTER"] = "paper.txt";
  const ScriptResult result = probe("\"l\"", options);
  ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
  EXPECT_EQ(result.printer, "PRINTED é LINE\n");
}

TEST(ScriptMode, PrinterCommandDoesNotInheritTheDumpOrTheLog) {
  RunOptions options;
  // The shell lists its own open descriptors: $$ is its process id, and readlink names the file
  // behind each one.
  options.files["open_files.sh"] = "for f in /proc/$$/fd/*; do readlink \"$f\"; done > open_files.txt; exit 0\n";
  options.env["ORRERY_PRINTER"] = "|sh open_files.sh";
  const ScriptResult result = probe("\"l\"", options);
  ASSERT_EQ(result.exit_status, 0) << result.stderr_text;
  std::ifstream listing(std::filesystem::path(result.folder) / "open_files.txt");
  // Without this check a command that never ran would leave no lines to read, and the loop below
  // would pass without testing anything.
  ASSERT_TRUE(listing) << "the printer command did not run";
  for (std::string target; std::getline(listing, target);) {
    EXPECT_EQ(target.find("dump.txt"), std::string::npos) << target;
    EXPECT_EQ(target.find("log.txt"), std::string::npos) << target;
  }
}

TEST(ScriptMode, ASignalDuringAPrinterCommandEndsTheRunInOrderAndTheCommandWithIt) {
  // The command signals the program a second into the job, then never
  // ends; the printer's time is long enough that only the signal ends the
  // wait.
  RunOptions options;
  // The process id is written before the signal is sent, and exec keeps that id for the long
  // sleep, so the id in the file still names the running command afterwards.
  options.files["printer.sh"] = "echo $$ > printer.pid; sleep 1; kill -TERM $PPID; exec sleep 100\n";
  options.env["ORRERY_PRINTER"] = "|sh printer.sh";
  options.env["ORRERY_PRINTER_TIMEOUT"] = "3600";
  const ScriptResult result = probe("\"l\"", options);
  // 143 is 128 + 15, the usual shell status for an end by SIGTERM.
  EXPECT_EQ(result.exit_status, 143) << result.stderr_text;
  EXPECT_EQ(result.end_reason(), "signal");
  pid_t command = 0;
  std::ifstream(std::filesystem::path(result.folder) / "printer.pid") >> command;
  // The id stays 0 when the file is missing. The test must stop here then, because kill with id 0
  // would signal the test's own process group.
  ASSERT_GT(command, 0) << "the printer command did not run";
  const bool ended = orrery::testing::process_ended(command);
  // A command that outlived the run is killed here, so a failing test does not leave it sleeping;
  // the outcome was stored first and is still reported below.
  if (!ended) kill(command, SIGKILL);
  EXPECT_TRUE(ended) << "the printer command is still running";
}

TEST(ScriptMode, FaultyKeyScriptIsReportedAndEndsWithStatusOne) {
  struct Case {
    std::string script;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"Enter\n\"ab\"\nFoo", "keys.txt: line 3: unknown token 'Foo'"},
      {"\"abc", "keys.txt: line 1: unterminated quote"},
      {"\"☃\"", "keys.txt: line 1: character U+2603 is not in code page 437"},
      {"wait:1.5", "keys.txt: line 1: bad number in 'wait:1.5'"},
      {"char:300", "keys.txt: line 1: bad number in 'char:300'"},
  };
  for (const Case& c : cases) {
    const ScriptResult result = probe(c.script);
    EXPECT_EQ(result.exit_status, 1) << c.script;
    EXPECT_NE(result.stderr_text.find(c.message), std::string::npos)
        << c.script << "\nstderr: " << result.stderr_text;
    // The log of this run says so, even though the program never started.
    const std::vector<std::string> events = result.events();
    // Exactly two events means that no key was read: the valid lines before a fault are not played
    // either.
    ASSERT_EQ(events.size(), 2U) << c.script;
    EXPECT_EQ(events[0].rfind("error key script ", 0), 0U) << c.script << ": " << events[0];
    EXPECT_NE(events[0].find(c.message), std::string::npos) << c.script << ": " << events[0];
    EXPECT_EQ(events[1], "end error") << c.script;
  }
}

TEST(ScriptMode, DumpFileThatCannotBeCreatedIsReported) {
  RunOptions options;
  // The path is relative and its folder does not exist, so the dump file cannot be created; the
  // message repeats the path as it was set.
  options.env["ORRERY_DUMP"] = "no-such-folder/dump.txt";
  const ScriptResult result = probe("\"a\"", options);
  EXPECT_EQ(result.exit_status, 1);
  EXPECT_NE(result.stderr_text.find("cannot create dump file no-such-folder/dump.txt"), std::string::npos)
      << result.stderr_text;
}

}  // namespace
