// Runs a program in script mode as a child process and parses what it wrote.
#include "tests/support/script_run.h"

#include "tests/support/command_run.h"
#include "tests/support/temp_folder.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <thread>

// Runs a program in script mode and parses what it leaves behind. run_script lays out a fresh
// folder with the key script and the test's files, run_child starts the program there with the
// environment from child_environment and waits for its end, and then the dumps, log, error output
// and printer file are read into a ScriptResult. The folder outlives the call, but the next run
// removes it, so files named by an earlier result must be read before then. The methods of Dump
// and ScriptResult work on the parsed data alone.
extern char** environ;

namespace orrery::testing {
namespace {

namespace fs = std::filesystem;

// A program that has not ended after this long is killed, so that a hung
// program fails its test instead of hanging the suite.
constexpr auto run_timeout = std::chrono::seconds(120);

void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

// Empty text gives no lines, so a run that wrote no dump file ends up with no dumps instead of an
// error.
std::vector<std::string> split_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The folder of a run: kept while its result may be read (the result names
// it), removed when the next run starts or the tests end.
const fs::path& fresh_run_root() {
  static std::optional<TempFolder> last;
  last.reset();
  last.emplace();
  // The next call destroys the folder object behind this reference, so run_script keeps a copy of
  // the path.
  return last->path();
}

}  // namespace

// Reads block after block, with i at the next unread line. need is called before each further
// group of lines is touched, so a file cut short throws instead of being read past its end. A text
// block takes 53 lines (header, mode line, 25 rows, separator, 25 attribute rows), a graphics
// block 202.
std::vector<Dump> parse_dumps(const std::string& text) {
  std::vector<Dump> dumps;
  const std::vector<std::string> lines = split_lines(text);
  std::size_t i = 0;
  auto need = [&](std::size_t count) {
    if (i + count > lines.size()) throw std::runtime_error("dump file ends inside a block");
  };
  while (i < lines.size()) {
    Dump dump;
    char unit[8] = {};
    double time_ms = 0;
    // The time may have a fraction and is rounded: 149.6 is kept as 150. The widths of 7 leave
    // room for the closing NUL in the 8-byte buffers.
    if (std::sscanf(lines[i].c_str(), "=== dump %d at %lf %7s", &dump.number, &time_ms, unit) != 3)
      throw std::runtime_error("bad dump header: " + lines[i]);
    dump.time_ms = std::llround(time_ms);
    ++i;
    need(1);
    char cursor[8] = {};
    if (std::sscanf(lines[i].c_str(), "mode %d width %d cursor %d %d %7s", &dump.mode, &dump.width,
                    &dump.cursor_row, &dump.cursor_col, cursor) != 5)
      throw std::runtime_error("bad dump mode line: " + lines[i]);
    dump.cursor_on = std::strcmp(cursor, "on") == 0;
    ++i;
    const std::size_t rows = dump.mode == 1 ? 200 : 25;
    need(rows);
    dump.rows.assign(lines.begin() + static_cast<long>(i), lines.begin() + static_cast<long>(i + rows));
    i += rows;
    if (dump.mode != 1) {
      need(26);
      if (lines[i] != "--- attributes") throw std::runtime_error("missing attributes line: " + lines[i]);
      ++i;
      dump.attributes.assign(lines.begin() + static_cast<long>(i), lines.begin() + static_cast<long>(i + 25));
      i += 25;
    }
    dumps.push_back(std::move(dump));
  }
  return dumps;
}

namespace {

// Later entries replace earlier ones: first the inherited variables, then the settings of this
// run, then options.env, which can therefore override even the display or the dump path.
std::vector<std::string> child_environment(const RunOptions& options, const fs::path& root) {
  std::map<std::string, std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    std::string item = *entry;
    const auto equals = item.find('=');
    if (equals == std::string::npos) continue;
    std::string name = item.substr(0, equals);
    if (name.rfind("ORRERY_", 0) == 0) continue;  // the test decides every setting
    env[name] = item.substr(equals + 1);
  }
  env["ORRERY_DISPLAY"] = "headless";
  env["ORRERY_KEYS"] = (root / "keys.txt").string();
  env["ORRERY_DUMP"] = (root / "dump.txt").string();
  env["ORRERY_LOG"] = (root / "log.txt").string();
  if (!options.disk.empty()) env["ORRERY_DISK"] = options.disk;
  for (const auto& [name, value] : options.env) env[name] = value;
  std::vector<std::string> result;
  for (const auto& [name, value] : env) result.push_back(name + "=" + value);
  return result;
}

int run_child(const std::string& program, const std::vector<std::string>& args,
              const std::vector<std::string>& env, const fs::path& folder, const fs::path& out_path,
              const fs::path& err_path) {
  // The strings and pointer arrays are all built before the fork, so the child only has to make
  // system calls; the copies must live until execve.
  std::vector<char*> argv;
  std::string program_copy = program;
  argv.push_back(program_copy.data());
  std::vector<std::string> args_copy = args;
  for (auto& arg : args_copy) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_copy = env;
  std::vector<char*> envp;
  for (auto& item : env_copy) envp.push_back(item.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // The output files are opened before the change of folder, so their paths are resolved from
    // the parent's folder.
    if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // execve does not search PATH, and the folder has changed by now, so a relative program path
    // would be looked up from the run's folder.
    execve(program_copy.c_str(), argv.data(), envp.data());
    _exit(127);
  }
  const auto deadline = std::chrono::steady_clock::now() + run_timeout;
  int status = 0;
  for (;;) {
    // WNOHANG returns 0 while the child still runs, which lets the loop check the deadline between
    // short sleeps.
    const pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) break;
    if (done < 0 && errno != EINTR) throw std::runtime_error("waitpid failed");
    if (std::chrono::steady_clock::now() > deadline) {
      kill(pid, SIGKILL);
      // Reaps the killed child, so that no zombie is left behind when the test fails.
      waitpid(pid, &status, 0);
      throw std::runtime_error(program + " did not end within the time limit");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  // Death by a signal is reported as a shell does it: SIGTERM (15) gives 143.
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

}  // namespace

// Rows count from 1; row 0 or one past the end makes at() throw.
const std::string& Dump::row(int r) const { return rows.at(static_cast<std::size_t>(r - 1)); }

std::string Dump::trimmed_row(int r) const {
  std::string text = row(r);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// Each cell is two hex digits: column 3 is read from characters 4 and 5, and "1e" gives 30.
std::uint8_t Dump::attribute(int r, int col) const {
  const std::string& line = attributes.at(static_cast<std::size_t>(r - 1));
  const std::string pair = line.substr(static_cast<std::size_t>(2 * (col - 1)), 2);
  return static_cast<std::uint8_t>(std::stoul(pair, nullptr, 16));
}

// Blank rows stay as empty lines, so a line's place in the text still tells its row.
std::string Dump::screen() const {
  std::string text;
  for (int r = 1; r <= static_cast<int>(rows.size()); ++r) {
    if (r > 1) text += '\n';
    text += trimmed_row(r);
  }
  return text;
}

const Dump& ScriptResult::last_dump() const {
  if (dumps.empty()) throw std::runtime_error("the run wrote no dump; stderr: " + stderr_text);
  return dumps.back();
}

// Drops each line's first field: "120 end keys" becomes "end keys". A line without a blank is kept
// whole.
std::vector<std::string> ScriptResult::events() const {
  std::vector<std::string> result;
  for (const std::string& line : log) {
    const auto blank = line.find(' ');
    result.push_back(blank == std::string::npos ? line : line.substr(blank + 1));
  }
  return result;
}

// Takes the first "end " event, so "end keys" gives "keys"; empty when the log has none.
std::string ScriptResult::end_reason() const {
  for (const std::string& event : events())
    if (event.rfind("end ", 0) == 0) return event.substr(4);
  return {};
}

bool ScriptResult::logged(const std::string& event) const {
  for (const std::string& e : events())
    if (e == event) return true;
  return false;
}

ScriptResult run_script(const std::string& program, const std::string& key_script, const RunOptions& options) {
  const fs::path root = fresh_run_root();
  const fs::path work = root / "work";
  fs::create_directory(work);
  write_file(root / "keys.txt", key_script);
  for (const auto& [name, bytes] : options.files) {
    const fs::path path = work / name;
    if (path.has_parent_path()) fs::create_directories(path.parent_path());
    write_file(path, bytes);
  }
  // Links come after the files: a link's parent folder is not made here, so it must be one that a
  // file above has created. A relative target is resolved from the link's own folder.
  for (const auto& [name, target] : options.links) fs::create_symlink(target, work / name);

  ScriptResult result;
  result.folder = work.string();
  result.exit_status = run_child(program, options.args, child_environment(options, root), work,
                                 root / "stdout.txt", root / "stderr.txt");
  result.stderr_text = file_text(root / "stderr.txt");
  result.dumps = parse_dumps(file_text(root / "dump.txt"));
  result.log = split_lines(file_text(root / "log.txt"));

  fs::path printer = work / "lpt1.txt";
  if (auto it = options.env.find("ORRERY_PRINTER"); it != options.env.end()) {
    // An empty setting or one starting with '|' leaves no file to read. A relative path is taken
    // from work, where the program ran.
    printer = it->second.empty() || it->second[0] == '|' ? fs::path{} : fs::path(it->second);
    if (printer.is_relative() && !printer.empty()) printer = work / printer;
  }
  // A pipe or device as the printer is the test's to read, never this.
  if (!printer.empty() && fs::is_regular_file(printer)) result.printer = file_text(printer);
  return result;
}

}  // namespace orrery::testing
