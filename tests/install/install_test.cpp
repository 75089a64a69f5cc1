// The installation as a user gets it: this build installed with cmake
// --install into a temporary prefix, then the installed orrery command and
// every installed program run from a folder outside the tree, with a PATH
// that knows nothing of the build: the disk is found, --help and --version
// answer, a moved installation still works, and each manual page renders
// without warnings.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/script_run.h"

namespace {

namespace fs = std::filesystem;
using orrery::testing::RunOptions;
using orrery::testing::ScriptResult;

// Only the system's own folders: nothing of the build tree can be found.
constexpr const char* system_path = "/usr/bin:/bin";

struct Command {
  int status = -1;
  std::string out;
  std::string err;
};

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs a command without a shell in folder, with the extra environment.
Command run(const std::vector<std::string>& args, const fs::path& folder,
            const std::map<std::string, std::string>& env = {}) {
  const fs::path out_path = folder / ".out";
  const fs::path err_path = folder / ".err";
  const pid_t pid = fork();
  if (pid == 0) {
    const int in = open("/dev/null", O_RDONLY);
    const int out = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0 || chdir(folder.c_str()) != 0) _exit(126);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    ::setenv("PATH", system_path, 1);
    ::unsetenv("ORRERY_DISK");
    ::setenv("ORRERY_DISPLAY", "headless", 1);
    for (const auto& [name, value] : env) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  Command result;
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.out = read_file(out_path);
  result.err = read_file(err_path);
  fs::remove(out_path);
  fs::remove(err_path);
  return result;
}

std::vector<std::string> installed_programs() {
  std::vector<std::string> names;
  std::istringstream list(ORRERY_PROGRAMS);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

bool is_installed(const std::string& program) {
  for (const std::string& name : installed_programs())
    if (name == program) return true;
  return false;
}

class Installation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::temp_directory_path() / "orrery-install-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    fs::create_directory(root_ / "outside");
    install_ = run({ORRERY_CMAKE, "--install", ORRERY_BUILD_TREE, "--prefix", prefix().string()}, root_);
  }
  static void TearDownTestSuite() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
  }
  void SetUp() override {
    ASSERT_EQ(install_.status, 0) << install_.out << install_.err;
  }

  static fs::path prefix() { return root_ / "prefix"; }
  static fs::path outside() { return root_ / "outside"; }
  static fs::path program(const std::string& name) { return prefix() / "libexec/orrery" / name; }
  static ScriptResult script(const fs::path& executable, const std::string& keys, RunOptions options = {}) {
    options.env["PATH"] = system_path;
    return orrery::testing::run_script(executable.string(), keys, options);
  }

  static fs::path root_;
  static Command install_;
};

fs::path Installation::root_;
Command Installation::install_;

TEST_F(Installation, PutsEachPartInItsPlace) {
  std::vector<std::string> expected = {
      "bin/orrery",
      "share/orrery/disk/UTILITY.DAT",
      "share/orrery/disk/EUROCAPS.QZ",
      "share/man/man1/orrery.1.gz",
      "share/applications/orrery.desktop",
      "share/icons/hicolor/scalable/apps/orrery.svg",
      "share/doc/orrery/LICENSE",
      "share/doc/orrery/CREDITS.md",
  };
  for (const std::string& name : installed_programs()) {
    expected.push_back("libexec/orrery/" + name);
    expected.push_back("share/man/man1/" + name + ".1.gz");
  }
  for (const std::string& path : expected) EXPECT_TRUE(fs::exists(prefix() / path)) << path;
  if (is_installed("clipview")) {
    // The picture library, under whichever case its names have.
    std::vector<std::string> library;
    for (const auto& entry : fs::directory_iterator(prefix() / "share/orrery/disk")) {
      std::string name = entry.path().filename().string();
      for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      if (name == "SAMPLE.NAM" || name == "SAMPLE.DAT") library.push_back(name);
    }
    EXPECT_EQ(library.size(), 2u) << "SAMPLE.NAM and SAMPLE.DAT on the installed disk";
  }
  EXPECT_FALSE(fs::exists(prefix() / "bin/gomenu")) << "the programs stay off PATH";

  const std::string entry = read_file(prefix() / "share/applications/orrery.desktop");
  EXPECT_NE(entry.find("\nIcon=orrery\n"), std::string::npos) << entry;
  const bool window = entry.find("\nExec=env ORRERY_DISPLAY=window orrery\n") != std::string::npos &&
                      entry.find("\nTerminal=false\n") != std::string::npos;
  const bool terminal = entry.find("\nExec=orrery\n") != std::string::npos &&
                        entry.find("\nTerminal=true\n") != std::string::npos;
  EXPECT_TRUE(window || terminal) << entry;
  // Checked by the desktop's own validator where it is installed.
  const fs::path installed_entry = prefix() / "share/applications/orrery.desktop";
  const Command validated = run({"desktop-file-validate", installed_entry.string()}, outside());
  if (validated.status != 127) {
    EXPECT_EQ(validated.status, 0);
    EXPECT_EQ(validated.out + validated.err, "");
  }
}

TEST_F(Installation, EveryCommandAnswersHelpAndVersion) {
  std::vector<fs::path> commands = {prefix() / "bin/orrery"};
  for (const std::string& name : installed_programs()) commands.push_back(program(name));
  for (const fs::path& command : commands) {
    const std::string name = command.filename().string();
    const Command version = run({command.string(), "--version"}, outside());
    EXPECT_EQ(version.status, 0) << name;
    EXPECT_EQ(version.out, name + " (Orrery) " + ORRERY_VERSION + "\n") << name;
    const Command help = run({command.string(), "--help"}, outside());
    EXPECT_EQ(help.status, 0) << name;
    EXPECT_EQ(help.out.rfind(name + ": ", 0), 0u) << name << ": " << help.out;
    EXPECT_NE(help.out.find("usage: " + name), std::string::npos) << name << ": " << help.out;
  }
  // The command's list names every program installed, and no other as missing.
  const Command help = run({(prefix() / "bin/orrery").string(), "--help"}, outside());
  for (const char* name : {"balancer", "matcher", "carols", "clipview"}) {
    const auto line_start = help.out.find("\n  " + std::string(name) + " ");
    ASSERT_NE(line_start, std::string::npos) << name << ": " << help.out;
    const std::string line = help.out.substr(line_start + 1, help.out.find('\n', line_start + 1) - line_start - 1);
    EXPECT_EQ(line.find("(not installed)") == std::string::npos, is_installed(name)) << line;
  }
}

TEST_F(Installation, TheOrreryCommandOpensTheMenuOrOneProgram) {
  const ScriptResult menu = script(prefix() / "bin/orrery", "snap");
  ASSERT_EQ(menu.exit_status, 0) << menu.stderr_text;
  EXPECT_EQ(menu.last_dump().trimmed_row(9), "             In this issue:");
  // The menu finds the programs beside it, not on PATH.
  EXPECT_TRUE(script(prefix() / "bin/orrery", "\"m\" Enter").logged("start_program matcher"));

  RunOptions direct;
  direct.args = {"matcher"};
  const ScriptResult matcher = script(prefix() / "bin/orrery", "snap", direct);
  ASSERT_EQ(matcher.exit_status, 0) << matcher.stderr_text;
  EXPECT_EQ(matcher.last_dump().trimmed_row(3), "                                   Geodrill");

  const Command unknown = run({(prefix() / "bin/orrery").string(), "tetris"}, outside());
  EXPECT_EQ(unknown.status, 2);
  EXPECT_EQ(unknown.err, "orrery: no program 'tetris' on this disk (try --help)\n");
}

TEST_F(Installation, EveryProgramRunsInScriptMode) {
  const struct {
    const char* program;
    std::vector<std::string> args;
    const char* keys;
    const char* shown;  // a text of its first screen; "" for the graphics screen
  } cases[] = {
      {"gomenu", {}, "snap", "In this issue:"},
      {"balancer", {}, "snap", "Ledgerwise"},
      {"matcher", {}, "snap", "Geodrill"},
      {"carols", {}, "wait:2000 snap wait:10", ""},
      {"clipview", {"SAMPLE"}, "snap", ""},
  };
  for (const auto& c : cases) {
    if (!is_installed(c.program)) continue;
    RunOptions options;
    options.args = c.args;
    const ScriptResult run = script(program(c.program), c.keys, options);
    EXPECT_EQ(run.exit_status, 0) << c.program << ": " << run.stderr_text;
    ASSERT_FALSE(run.dumps.empty()) << c.program;
    for (const std::string& event : run.events()) EXPECT_NE(event.rfind("error", 0), 0u) << c.program << ": " << event;
    if (*c.shown != '\0') {
      EXPECT_NE(run.dumps.front().screen().find(c.shown), std::string::npos) << c.program;
    }
  }
}

TEST_F(Installation, ProgramsFindTheDiskFromAnyFolderAndWhenMoved) {
  const std::string quiz_list = "Enter wait:100 snap";
  const ScriptResult matcher = script(program("matcher"), quiz_list);
  ASSERT_EQ(matcher.exit_status, 0) << matcher.stderr_text;
  EXPECT_EQ(matcher.last_dump().trimmed_row(6), "         Capitals of Europe");

  // A missing input file says where it was looked for.
  const fs::path empty_disk = root_ / "empty-disk";
  fs::create_directory(empty_disk);
  RunOptions no_disk;
  no_disk.disk = empty_disk.string();
  const ScriptResult missing = script(program("matcher"), "Enter", no_disk);
  EXPECT_EQ(missing.exit_status, 1);
  EXPECT_EQ(missing.stderr_text, "matcher: cannot open UTILITY.DAT: not in the current folder nor in the disk folder " +
                             empty_disk.string() + "; ORRERY_DISK names another\n");

  if (is_installed("clipview")) {
    RunOptions sample;
    sample.args = {"SAMPLE"};
    // The first page, as it waits for a key.
    const ScriptResult pictures = script(program("clipview"), "snap", sample);
    EXPECT_EQ(pictures.exit_status, 0) << pictures.stderr_text;
    ASSERT_FALSE(pictures.dumps.empty());
    EXPECT_EQ(pictures.dumps.front().mode, 1);
    bool drawn = false;
    for (const std::string& row : pictures.dumps.front().rows) drawn = drawn || row.find_first_not_of('0') != std::string::npos;
    EXPECT_TRUE(drawn) << "no picture on the screen";
    // Found on the disk: no empty library made in the current folder.
    EXPECT_TRUE(fs::is_empty(pictures.folder)) << pictures.folder;
  }
  if (is_installed("carols")) {
    const ScriptResult tree = script(program("carols"), "wait:2000");
    EXPECT_EQ(tree.exit_status, 0) << tree.stderr_text;
    EXPECT_EQ(tree.end_reason(), "time");
  }

  // Moved as a whole, the installation still finds its disk and its menu.
  const fs::path moved = root_ / "moved";
  fs::rename(prefix(), moved);
  const ScriptResult moved_matcher = script(moved / "libexec/orrery/matcher", quiz_list);
  const ScriptResult moved_menu = script(moved / "bin/orrery", "Enter");
  fs::rename(moved, prefix());
  ASSERT_EQ(moved_matcher.exit_status, 0) << moved_matcher.stderr_text;
  EXPECT_EQ(moved_matcher.last_dump().trimmed_row(6), "         Capitals of Europe");
  EXPECT_TRUE(moved_menu.logged("start_program balancer")) << moved_menu.stderr_text;
}

TEST_F(Installation, ManualPagesRenderWithoutWarnings) {
  if (run({"man", "--version"}, outside()).status != 0) GTEST_SKIP() << "man is not installed";
  std::vector<std::string> pages = {"orrery"};
  for (const std::string& name : installed_programs()) pages.push_back(name);
  for (const std::string& page : pages) {
    const fs::path file = prefix() / "share/man/man1" / (page + ".1.gz");
    const Command shown = run({"man", "--warnings", "-l", file.string()}, outside(), {{"MANWIDTH", "80"}});
    EXPECT_EQ(shown.status, 0) << page;
    EXPECT_EQ(shown.err, "") << page;
    std::string heading = page + "(1)";
    for (char& ch : heading) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(shown.out.rfind(heading, 0), 0u) << page << ": " << shown.out;
  }
}

}  // namespace
