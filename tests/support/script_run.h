// Runs a program of the disk in script mode, as a separate process, and
// reads back what it left: the dumps, the event log, the printer file, its
// exit status and standard error. The end-to-end tests of every program use it.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace orrery::testing {

// One block of the dump file.
struct Dump {
  int number = 0;
  long long time_ms = 0;
  int mode = 0;
  int width = 80;
  int cursor_row = 0;
  int cursor_col = 0;
  bool cursor_on = false;
  std::vector<std::string> rows;        // text rows 1-25 in UTF-8 (mode 0), or pixel rows (mode 1)
  std::vector<std::string> attributes;  // 25 lines of hex digit pairs (mode 0)

  // Row r (1-based) as UTF-8 text, exactly `width` characters.
  const std::string& row(int r) const;
  // Row r with trailing blanks removed.
  std::string trimmed_row(int r) const;
  // The attribute byte of a cell (1-based row and column).
  std::uint8_t attribute(int row, int col) const;
  // All 25 rows, trailing blanks removed, joined with '\n' (for golden screens).
  std::string screen() const;
};

// The blocks of a dump file's text.
std::vector<Dump> parse_dumps(const std::string& text);

struct RunOptions {
  std::vector<std::string> args;               // command-line arguments
  std::map<std::string, std::string> env;      // extra environment (ORRERY_CLOCK, ORRERY_PRINTER...)
  std::map<std::string, std::string> files;    // files created in the run's folder first (name -> bytes)
  std::map<std::string, std::string> links;    // symbolic links made in the run's folder (name -> target)
  std::string disk;                            // ORRERY_DISK; empty keeps the default
};

struct ScriptResult {
  int exit_status = -1;              // the exit code, or 128 + signal when killed
  std::vector<Dump> dumps;
  std::vector<std::string> log;      // lines of the event log
  std::string printer;               // contents of the printer file ("" when none)
  std::string stderr_text;
  std::string folder;                // the run's folder (kept until the next run of this process)

  const Dump& last_dump() const;
  // The event of the log line that starts the end ("end keys" gives "keys").
  std::string end_reason() const;
  // Log events without their times ("tone 50.00 5.49").
  std::vector<std::string> events() const;
  bool logged(const std::string& event) const;
};

// program: the path of the executable (the tests get it from CMake);
// key_script: the text of the key script. The program runs with
// ORRERY_DISPLAY=headless in a fresh temporary folder, with no standard input.
ScriptResult run_script(const std::string& program, const std::string& key_script,
                        const RunOptions& options = {});

}  // namespace orrery::testing
