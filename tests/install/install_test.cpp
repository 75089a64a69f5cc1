// The installation as a user gets it: this build installed with cmake
// --install into a temporary prefix, then the installed orrery command and
// every installed program run from a folder outside the tree, with a PATH
// that knows nothing of the build: the disk is found, --help and --version
// answer, a moved installation still works, and each manual page renders
// without warnings.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "orrery_build.h"
#include "tests/support/command_run.h"
#include "tests/support/script_run.h"
#include "tests/support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using orrery::testing::CommandResult;
using orrery::testing::RunOptions;
using orrery::testing::ScriptResult;

// Only the system's own folders: nothing of the build tree can be found.
constexpr const char* system_path = "/usr/bin:/bin";

// Runs a command from folder as a user would with nothing of the build on
// PATH, in script mode, and without the caller's ORRERY_DISK.
CommandResult run(const std::vector<std::string>& args, const fs::path& folder,
                  std::map<std::string, std::string> env = {}) {
  env.emplace("PATH", system_path);
  env.emplace("ORRERY_DISK", "");
  env.emplace("ORRERY_DISPLAY", "headless");
  return orrery::testing::run_command(args, folder.string(), env);
}

std::string read_file(const fs::path& path) { return orrery::testing::file_text(path.string()); }

std::vector<std::string> names_in(const char* list_text) {
  std::vector<std::string> names;
  std::istringstream list(list_text);
  for (std::string name; std::getline(list, name, ',');) names.push_back(name);
  return names;
}

// The disk's programs, in libexec/orrery; the tools, in bin beside orrery.
std::vector<std::string> installed_programs() { return names_in(ORRERY_PROGRAMS); }
std::vector<std::string> installed_tools() { return names_in(ORRERY_TOOLS); }
// The modules that programs load when a run needs one, beside the programs.
std::vector<std::string> installed_modules() { return names_in(ORRERY_MODULES); }

bool listed(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool is_installed(const std::string& program) { return listed(installed_programs(), program); }

class Installation : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    temp_ = std::make_unique<orrery::testing::TempFolder>();
    root_ = temp_->path();
    fs::create_directory(root_ / "outside");
    // Stripped, as the package is: what remains is what the programs use.
    install_ = run({ORRERY_CMAKE, "--install", ORRERY_BUILD_TREE, "--prefix", prefix().string(), "--strip"}, root_);
  }
  static void TearDownTestSuite() { temp_.reset(); }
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

  static std::unique_ptr<orrery::testing::TempFolder> temp_;
  static fs::path root_;
  static CommandResult install_;
};

std::unique_ptr<orrery::testing::TempFolder> Installation::temp_;
fs::path Installation::root_;
CommandResult Installation::install_;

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
      "share/doc/orrery/doc/screenshots/gomenu.png",  // where the README's links find it
  };
  for (const std::string& name : installed_programs()) {
    expected.push_back("libexec/orrery/" + name);
    expected.push_back("share/man/man1/" + name + ".1.gz");
  }
  for (const std::string& name : installed_tools()) {
    expected.push_back("bin/" + name);
    expected.push_back("share/man/man1/" + name + ".1.gz");
  }
  for (const std::string& name : installed_modules()) expected.push_back("libexec/orrery/" + name);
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
  // The window's class, so that the desktop takes the window for this entry's.
  EXPECT_NE(entry.find("\nStartupWMClass=orrery\n"), std::string::npos) << entry;
  // The installed command by its whole path: the desktop's PATH may not hold it.
  const std::string command = (prefix() / "bin/orrery").string();
  const bool window = entry.find("\nExec=env ORRERY_DISPLAY=window " + command + "\n") != std::string::npos &&
                      entry.find("\nTerminal=false\n") != std::string::npos;
  const bool terminal = entry.find("\nExec=" + command + "\n") != std::string::npos &&
                        entry.find("\nTerminal=true\n") != std::string::npos;
  EXPECT_TRUE(window || terminal) << entry;
  // Checked by the desktop's own validator where it is installed.
  const fs::path installed_entry = prefix() / "share/applications/orrery.desktop";
  const CommandResult validated = run({"desktop-file-validate", installed_entry.string()}, outside());
  if (validated.status != 127) {
    EXPECT_EQ(validated.status, 0);
    EXPECT_EQ(validated.out + validated.err, "");
  }
}

// The window, the sound device and the terminal's symbols are modules that
// a program loads only when a run needs one: a program maps none of their
// libraries to start, the installed programs and the orrery command in bin/
// each find the window's module, and a missing module is told plainly.
TEST_F(Installation, ProgramsLoadTheirModulesOnlyWhenARunNeedsOne) {
  std::vector<fs::path> commands = {prefix() / "bin/orrery"};
  for (const std::string& name : installed_programs()) commands.push_back(program(name));
  for (const fs::path& command : commands) {
    const CommandResult needed = run({"ldd", command.string()}, outside());
    ASSERT_EQ(needed.status, 0) << needed.err;
    for (const char* library : {"libSDL2", "libchafa", "libglib", "libpng", "libX11"}) {
      EXPECT_EQ(needed.out.find(library), std::string::npos) << command << " needs " << library;
    }
  }
  if (!ORRERY_WINDOW_MODULE) GTEST_SKIP() << "this build has no window";

  // A display that is not there: the module is loaded, and SDL finds no
  // server. The display's number is one no test server takes.
  // What SDL keeps until the process ends is no leak of ours.
  const std::map<std::string, std::string> no_server = {
      {"ORRERY_DISPLAY", "window"},
      {"DISPLAY", ":1999"},
      {"LSAN_OPTIONS", "print_suppressions=0:suppressions=" ORRERY_WINDOW_LSAN_SUPPRESSIONS}};
  const char* not_loaded = "its module cannot be loaded";
  for (const fs::path& command : {prefix() / "bin/orrery", program("gomenu")}) {
    const CommandResult tried = run({command.string()}, outside(), no_server);
    EXPECT_EQ(tried.status, 1) << command;
    EXPECT_NE(tried.err.find("cannot open a window on the display \":1999\""), std::string::npos) << tried.err;
    EXPECT_EQ(tried.err.find(not_loaded), std::string::npos) << tried.err;
  }

  const fs::path without = root_ / "without-window";
  fs::copy(prefix(), without, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  fs::remove(without / "libexec/orrery/orrery-window.so");
  const CommandResult missing = run({(without / "libexec/orrery/gomenu").string()}, outside(), no_server);
  fs::remove_all(without);
  // As for a back end that the build lacks.
  EXPECT_EQ(missing.status, 2);
  EXPECT_NE(missing.err.find("gomenu: the window cannot be opened, for its module cannot be loaded: "
                             "no orrery-window.so beside the program; run it in a terminal"),
            std::string::npos)
      << missing.err;
}

// An installation, and the package made of it, carries nothing of the
// machine it was built on: the programs know their disk only by its place
// beside them.
TEST_F(Installation, HoldsNoPathOfTheBuildMachine) {
#ifdef ORRERY_SANITIZED_BUILD
  GTEST_SKIP() << "the sanitizers keep the source files' paths for their reports";
#endif
  for (const auto& entry : fs::recursive_directory_iterator(prefix())) {
    if (!entry.is_regular_file()) continue;
    const std::string bytes = read_file(entry.path());
    for (const std::string tree : {ORRERY_SOURCE_TREE, ORRERY_BUILD_TREE}) {
      EXPECT_EQ(bytes.find(tree), std::string::npos) << entry.path().lexically_relative(prefix()) << " holds " << tree;
    }
  }
}

TEST_F(Installation, EveryCommandAnswersHelpAndVersion) {
  std::vector<fs::path> commands = {prefix() / "bin/orrery"};
  for (const std::string& name : installed_programs()) commands.push_back(program(name));
  for (const std::string& name : installed_tools()) commands.push_back(prefix() / "bin" / name);
  for (const fs::path& command : commands) {
    const std::string name = command.filename().string();
    const CommandResult version = run({command.string(), "--version"}, outside());
    EXPECT_EQ(version.status, 0) << name;
    EXPECT_EQ(version.out, name + " (Orrery) " + ORRERY_VERSION + "\n") << name;
    const CommandResult help = run({command.string(), "--help"}, outside());
    EXPECT_EQ(help.status, 0) << name;
    EXPECT_EQ(help.out.rfind(name + ": ", 0), 0u) << name << ": " << help.out;
    EXPECT_NE(help.out.find("usage: " + name), std::string::npos) << name << ": " << help.out;
  }
  // The command's list names every program installed, and no other as missing.
  const CommandResult help = run({(prefix() / "bin/orrery").string(), "--help"}, outside());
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
  // Past its title: the quiz catalogue from the installed disk, read by the
  // program that the command holds.
  const ScriptResult quizzes = script(prefix() / "bin/orrery", "Enter wait:100 snap", direct);
  ASSERT_EQ(quizzes.exit_status, 0) << quizzes.stderr_text;
  EXPECT_EQ(quizzes.dumps.front().trimmed_row(1), "         QUIZZES ON THIS DISK");

  const CommandResult unknown = run({(prefix() / "bin/orrery").string(), "tetris"}, outside());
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

// The installed disk is never written, from whatever folder; a name with a
// path elsewhere is honoured, beside the disk too.
TEST_F(Installation, TheInstalledDiskIsNeverWritten) {
  if (!is_installed("clipview")) GTEST_SKIP() << "clipview is not installed";
  const fs::path disk = prefix() / "share/orrery/disk";
  ASSERT_TRUE(fs::is_directory(disk));
  const fs::path inside = disk.parent_path() / "disk-inside";
  fs::create_directory(inside);
  const struct {
    std::string name;
    fs::path folder;
  } refused[] = {{"NEWLIB", disk}, {"../disk/NEWLIB", inside}, {(disk / "NEWLIB").string(), outside()}};
  for (const auto& c : refused) {
    const CommandResult made = run({program("clipview").string(), c.name}, c.folder);
    EXPECT_EQ(made.status, 1) << c.name;
    EXPECT_TRUE(made.err.starts_with("clipview: cannot make ")) << c.name << ": " << made.err;
    EXPECT_NE(made.err.find(".nam: it would be in the disk of the installation "), std::string::npos)
        << c.name << ": " << made.err;
    EXPECT_FALSE(fs::exists(disk / "NEWLIB.nam")) << c.name;
  }
  const CommandResult beside = run({program("clipview").string(), "../NEWLIB"}, disk);
  EXPECT_EQ(beside.status, 0) << beside.err;
  EXPECT_TRUE(fs::exists(disk.parent_path() / "NEWLIB.nam"));
  // Nor is the printer's file made there: a printout is refused as a
  // printer that fails is.
  if (is_installed("balancer")) {
    std::ofstream(inside / "keys") << "Enter\n wait:500 \"3/31/88\" Enter\n wait:500 \"1000.00\" Enter\n"
                                      " wait:500 Enter\n wait:500 Enter\n wait:500 \"1000.00\" Enter\n"
                                      " Enter Enter Enter  # to the menu\n Enter Space wait:500 Enter\n";
    const CommandResult printed =
        run({program("balancer").string()}, disk,
            {{"ORRERY_KEYS", (inside / "keys").string()}, {"ORRERY_LOG", (inside / "log").string()}});
    EXPECT_EQ(printed.status, 0) << printed.err;
    EXPECT_NE(read_file(inside / "log").find("print_failed cannot print to lpt1.txt: it would be in the disk of the "
                                             "installation"),
              std::string::npos)
        << read_file(inside / "log");
    EXPECT_FALSE(fs::exists(disk / "lpt1.txt"));
  }
  // Nor are the outputs that settings name.
  for (const char* setting : {"ORRERY_LOG", "ORRERY_DUMP", "ORRERY_SOUND"}) {
    const std::string value = std::string(setting == std::string("ORRERY_SOUND") ? "wav:" : "") + "../disk/out";
    const CommandResult refused_output = run({program("clipview").string(), "SAMPLE"}, inside, {{setting, value}});
    EXPECT_EQ(refused_output.status, 1) << setting;
    EXPECT_NE(refused_output.err.find(std::string(setting) + " names ../disk/out, in the disk of the installation "),
              std::string::npos)
        << setting << ": " << refused_output.err;
    EXPECT_FALSE(fs::exists(disk / "out")) << setting;
  }
  // The disk's own library is still shown from inside it.
  const CommandResult sample = run({program("clipview").string(), "SAMPLE"}, disk);
  EXPECT_EQ(sample.status, 0) << sample.err;
  for (const char* made : {"NEWLIB.nam", "NEWLIB.dat"}) fs::remove(disk.parent_path() / made);
  fs::remove_all(inside);
}

// quizlib, in bin, finds the installed disk beside the programs: its check
// without a catalogue reads the disk's, as matcher started there would.
TEST_F(Installation, QuizlibChecksTheInstalledDisk) {
  if (!listed(installed_tools(), "quizlib")) GTEST_SKIP() << "quizlib is not built";
  const CommandResult checked = run({(prefix() / "bin/quizlib").string(), "check"}, outside());
  EXPECT_EQ(checked.status, 0) << checked.out << checked.err;
  EXPECT_TRUE(checked.out.ends_with("UTILITY.DAT: no problems\n")) << checked.out;
}

TEST_F(Installation, ManualPagesRenderWithoutWarnings) {
  if (run({"man", "--version"}, outside()).status != 0) GTEST_SKIP() << "man is not installed";
  std::vector<std::string> pages = {"orrery"};
  for (const std::string& name : installed_programs()) pages.push_back(name);
  for (const std::string& name : installed_tools()) pages.push_back(name);
  for (const std::string& page : pages) {
    const fs::path file = prefix() / "share/man/man1" / (page + ".1.gz");
    const CommandResult shown = run({"man", "--warnings", "-l", file.string()}, outside(), {{"MANWIDTH", "80"}});
    EXPECT_EQ(shown.status, 0) << page;
    EXPECT_EQ(shown.err, "") << page;
    std::string heading = page + "(1)";
    for (char& ch : heading) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    EXPECT_EQ(shown.out.rfind(heading, 0), 0u) << page << ": " << shown.out;
  }
}

// Every setting that a program's --help lists is described in orrery(1),
// where the other pages send the reader for them.
TEST_F(Installation, TheCommandsPageDescribesEverySetting) {
  const std::string page = read_file(fs::path(ORRERY_SOURCE_TREE) / "doc/man/orrery.1");
  const auto section_start = page.find("\n.SH ENVIRONMENT\n");
  ASSERT_NE(section_start, std::string::npos);
  const std::string section = page.substr(section_start, page.find("\n.SH ", section_start + 1) - section_start);
  const CommandResult help = run({program("balancer").string(), "--help"}, outside());
  std::istringstream lines(help.out);
  int settings = 0;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("  ORRERY_", 0) != 0) continue;
    const std::string name = line.substr(2, line.find(' ', 2) - 2);
    ++settings;
    EXPECT_NE(section.find(name), std::string::npos) << name << " is not described in orrery(1)";
  }
  EXPECT_GT(settings, 0) << help.out;
}

}  // namespace
