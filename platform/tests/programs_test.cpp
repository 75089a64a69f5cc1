// The command line, ending and starting programs, settings, the back-end
// factory, finding the next program, and the program runner's end of a run.
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <utility>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/core/program_search.h"
#include "platform/program_main.h"
#include "platform/tests/test_support.h"

namespace orrery {
namespace {

using testing::make_run;
using testing::TempFolder;

// Programs are exercised at three levels: single calls on a Runtime from make_run, settings and
// program searches on their own, and whole runs through run_program and run_programs. Much of the
// input comes from environment variables, which the whole process shares, so an Environment object
// sets one for a scope and puts the old state back afterwards. It has to be alive before the
// settings are read or the run begins. Whole runs are judged by their exit status and captured
// output, and by what their bodies record in variables outside them.
TEST(Programs, CommandLineDropsLeadingBlanksAndMakesCapitals) {
  // Only the blanks in front go: "a b-c.Nam " keeps its inner and its last blank. Capitals are
  // made of ASCII letters; the byte 0x84 stays as it is while the x after it becomes X.
  const struct {
    const char* command;
    const char* expected;
  } cases[] = {{"  sample", "SAMPLE"}, {"a b-c.Nam ", "A B-C.NAM "}, {"", ""}, {"\x84x", "\x84X"}};
  for (const auto& c : cases) {
    auto run = make_run({}, c.command);
    EXPECT_EQ(run.rt().command_line(), c.expected) << "'" << c.command << "'";
  }
}

// The end of a run arrives as a RunEnd exception, whose reason tells a start of another program
// from a plain end. The name to start travels in it as it was given, without being made capitals.
TEST(Programs, StartAndEndProgramEndTheRun) {
  auto run = make_run();
  try {
    run.rt().start_program("gomenu");
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.reason, EndReason::started);
    EXPECT_EQ(end.next_program, "gomenu");
  }
  EXPECT_EQ(run.backend->events, (std::vector<std::string>{"start_program gomenu"}));
  try {
    run.rt().end_program();
  } catch (const RunEnd& end) {
    EXPECT_EQ(end.reason, EndReason::program);
  }
}

// Sets one environment variable for the life of the object. Objects in one scope are destroyed in
// reverse order, so even two for the same name would leave the value from before the first.
class Environment {
 public:
  Environment(const char* name, const char* value) : name_(name) {
    // The old value is copied into a string before setenv runs, because the pointer from getenv
    // may no longer hold it once the variable changes.
    if (const char* old = std::getenv(name)) saved_ = old;
    ::setenv(name, value, 1);
  }
  ~Environment() {
    // A variable that was not set before is removed again, not left behind with an empty value,
    // which a later reader could take for a setting.
    if (saved_) {
      ::setenv(name_, saved_->c_str(), 1);
    } else {
      ::unsetenv(name_);
    }
  }
  // A copy would restore the same variable a second time, possibly after a later change to it.
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  // Kept as a pointer, so the name must outlive the object; the callers pass literals or entries
  // of their case tables. The value has no such need, since setenv copies it.
  const char* name_;
  // Empty means the variable was not set at all, which differs from set to an empty text.
  std::optional<std::string> saved_;
};

TEST(Settings, ClockAndPrinterTimeoutAreNumbersOfSecondsInRange) {
  const struct {
    const char* name;
    const char* value;
    double seconds;  // clock_start_seconds, or the printer's timeout in s
  } good[] = {{"ORRERY_CLOCK", "43200", 43200},         {"ORRERY_CLOCK", "12.5", 12.5},
              {"ORRERY_CLOCK", ".5", 0.5},              {"ORRERY_CLOCK", "7.", 7},
              {"ORRERY_CLOCK", "86399.9", 86399.9},     {"ORRERY_PRINTER_TIMEOUT", "0.25", 0.25},
              {"ORRERY_PRINTER_TIMEOUT", "3600", 3600}};
  for (const auto& c : good) {
    const Environment setting(c.name, c.value);
    const Settings settings = settings_from_environment();
    // One table serves two fields in different units. The timeout is kept in milliseconds, so
    // "0.25" is stored as 250 and divided by 1000 before the comparison.
    const bool clock = std::string(c.name) == "ORRERY_CLOCK";
    EXPECT_EQ(clock ? settings.clock_start_seconds : settings.printer_timeout_ms / 1000, c.seconds) << c.value;
  }
  // Shows that the message stays short: of the 300 digits it quotes the first 40 and then three
  // dots.
  const std::string three_hundred_digits(300, '9');
  const struct {
    const char* name;
    std::string value;
    // The whole message, with the refused text as it is quoted. A control character is written
    // out: the single escape byte in the value appears as the four characters \x1b, so printing
    // the message cannot drive a terminal. The bounds differ at the top: 86400 is refused for the
    // clock, while 3600 is still a good timeout.
    std::string message;
  } bad[] = {
      {"ORRERY_CLOCK", "noon", "ORRERY_CLOCK must be a number of seconds past midnight, below 86400, not 'noon'"},
      {"ORRERY_CLOCK", "-5", "ORRERY_CLOCK must be a number of seconds past midnight, below 86400, not '-5'"},
      {"ORRERY_CLOCK", "1.2.3", "ORRERY_CLOCK must be a number of seconds past midnight, below 86400, not '1.2.3'"},
      {"ORRERY_CLOCK", "86400", "ORRERY_CLOCK must be a number of seconds past midnight, below 86400, not '86400'"},
      {"ORRERY_CLOCK", three_hundred_digits,
       "ORRERY_CLOCK must be a number of seconds past midnight, below 86400, not '" + std::string(40, '9') + "...'"},
      {"ORRERY_CLOCK", "1\x1b[2J", "ORRERY_CLOCK must be a number of seconds past midnight, below 86400, not '1\\x1b[2J'"},
      {"ORRERY_PRINTER_TIMEOUT", "0", "ORRERY_PRINTER_TIMEOUT must be a number of seconds above 0, at most 3600, not '0'"},
      {"ORRERY_PRINTER_TIMEOUT", "3601", "ORRERY_PRINTER_TIMEOUT must be a number of seconds above 0, at most 3600, not '3601'"},
  };
  for (const auto& c : bad) {
    // Declared inside the loop, so the variable is back to its old state before the next case and
    // two bad settings never meet in one reading.
    const Environment setting(c.name, c.value.c_str());
    try {
      (void)settings_from_environment();
      ADD_FAILURE() << "no failure for " << c.name << "=" << c.value;
    } catch (const Failure& failure) {
      EXPECT_EQ(failure.what(), c.message) << c.name << "=" << c.value;
    }
  }
}

// Settings that name one of a few ways: each way is taken, anything else is
// refused, when the settings are read, with a message that lists the ways.
TEST(Settings, WaysAreTakenAndOthersRefused) {
  // Turns the values of several enum types into int, so that one table can hold them all.
  const auto way = [](auto value) { return static_cast<int>(value); };
  const struct {
    const char* variable;
    // Picks the member of Settings that the variable controls, already turned into an int by way.
    std::function<int(const Settings&)> field;
    std::vector<std::pair<const char*, int>> ways;
    // Near misses more than nonsense: the words are matched with their case, so "Headless" and
    // "SIXEL" fail, and "wav:" fails because no path follows it.
    std::vector<const char*> refused;
    // Stops just after the opening quote; the check below adds the refused word and the closing
    // quote.
    const char* message;
  } cases[] = {
      {"ORRERY_DISPLAY",
       [&](const Settings& s) { return way(s.display); },
       {{"auto", way(Display::automatic)},
        {"terminal", way(Display::terminal)},
        {"window", way(Display::window)},
        {"headless", way(Display::headless)},
        {"null", way(Display::null)}},
       {"window95", "Headless", "web", "none"},
       "ORRERY_DISPLAY must be auto, terminal, window, headless or null, not '"},
      {"ORRERY_SOUND",
       [&](const Settings& s) { return way(s.sound.way); },
       {{"auto", way(SoundWay::automatic)}, {"off", way(SoundWay::off)}, {"wav:x.wav", way(SoundWay::wav)}},
       {"on", "wav:", "WAV:x.wav", "device"},
       "ORRERY_SOUND must be auto, off or wav:PATH, not '"},
      {"ORRERY_COLORS",
       [&](const Settings& s) { return way(s.colours); },
       {{"auto", way(Colours::automatic)},
        {"truecolor", way(Colours::truecolor)},
        {"256", way(Colours::palette256)},
        {"16", way(Colours::palette16)}},
       {"24bit", "8", "TRUECOLOR"},
       "ORRERY_COLORS must be truecolor, 256, 16 or auto, not '"},
      {"ORRERY_GRAPHICS",
       [&](const Settings& s) { return way(s.graphics); },
       {{"auto", way(Graphics::automatic)},
        {"sixel", way(Graphics::sixel)},
        {"kitty", way(Graphics::kitty)},
        {"symbols", way(Graphics::symbols)}},
       {"SIXEL", "iterm", "none"},
       "ORRERY_GRAPHICS must be auto, sixel, kitty or symbols, not '"},
      {"ORRERY_ASPECT",
       [&](const Settings& s) { return way(s.aspect); },
       {{"square", way(Aspect::square)}, {"4:3", way(Aspect::four_by_three)}},
       {"4/3", "16:10", "auto"},
       "ORRERY_ASPECT must be square or 4:3, not '"},
  };
  for (const auto& c : cases) {
    for (const auto& [word, expected] : c.ways) {
      const Environment setting(c.variable, word);
      EXPECT_EQ(c.field(settings_from_environment()), expected) << c.variable << "=" << word;
    }
    for (const char* bad : c.refused) {
      const Environment setting(c.variable, bad);
      try {
        (void)settings_from_environment();
        ADD_FAILURE() << "no failure for " << c.variable << "=" << bad;
      } catch (const Failure& failure) {
        EXPECT_EQ(failure.what(), c.message + std::string(bad) + "'");
      }
    }
  }
}

// Four variables are set together to show that they are read independently. The sound value is
// split after "wav:", and the rest is the path with its blank kept.
TEST(Settings, EnvironmentOverridesDefaults) {
  const Environment display("ORRERY_DISPLAY", "null");
  const Environment printer("ORRERY_PRINTER", "|lp");
  const Environment disk("ORRERY_DISK", "some/disk");
  const Environment sound("ORRERY_SOUND", "wav:a b/c.wav");
  const Settings settings = settings_from_environment();
  EXPECT_EQ(settings.display, Display::null);
  EXPECT_EQ(settings.printer, "|lp");
  EXPECT_EQ(settings.disk, "some/disk");
  EXPECT_EQ(settings.sound.way, SoundWay::wav);
  EXPECT_EQ(settings.sound.wav_path, "a b/c.wav");
}

// The reader of one setting, for the menu's mark and a tool's disk, and the
// reading that a refused start is recorded with, which passes a refused
// setting over and keeps the others.
TEST(Settings, SingleReadersAndTheRefusedStartsReadingGoThroughTheTable) {
  {
    // The inner blocks end the life of these variables before the whole table is read further
    // down.
    const Environment mark("ORRERY_MENU_MARK", "carols");
    EXPECT_EQ(setting_text(Setting::menu_mark), "carols");
  }
  {
    const Environment empty("ORRERY_DISK", "");
    EXPECT_EQ(setting_text(Setting::disk), "");
  }
  const Environment display("ORRERY_DISPLAY", "headless");
  // The one refused value among three. It makes the ordinary reading throw, so nothing is returned
  // there, not even the two good settings.
  const Environment volume("ORRERY_VOLUME", "loud");
  const Environment log("ORRERY_LOG", "log.txt");
  EXPECT_THROW((void)settings_from_environment(), Failure);
  const Settings kept = settings_from_environment(Refusals::left_unread);
  EXPECT_EQ(kept.display, Display::headless);
  EXPECT_EQ(kept.log_path, "log.txt");
  // With the refused word passed over, the volume holds its default of 50.
  EXPECT_EQ(kept.volume, 50);
}

// The whole runs further down choose this same display through ORRERY_DISPLAY, so they go by a
// virtual clock and have a back end that starts no programs.
TEST(Backends, TheNullDisplayIsABackEnd) {
  Settings settings;
  settings.display = Display::null;
  const std::unique_ptr<Backend> backend = make_backend(settings);
  // ASSERT, not EXPECT: the test must stop here on null, as the next lines go through the pointer.
  ASSERT_NE(backend, nullptr);
  EXPECT_TRUE(backend->virtual_clock());
  EXPECT_FALSE(backend->starts_programs());
}

// Writes a script of one line, enough to be found but with nothing to do. The mode is set by
// chmod, which the umask does not alter, so false gives a file that nobody may execute.
void make_executable(const TempFolder& folder, const std::string& name, bool executable = true) {
  folder.write(name, "#!/bin/sh\n");
  ::chmod((folder.path() / name).c_str(), executable ? 0755 : 0644);
}

TEST(ProgramSearch, BesideThisProgramThenOnPathWithoutCase) {
  TempFolder folder(TempFolder::Use::work_in);
  make_executable(folder, "bin/GOMENU");
  // Lies in the first folder of the path but may not be executed, so the search has to pass it
  // over and go on to path2/Carols.
  make_executable(folder, "path1/carols", false);
  make_executable(folder, "path2/Carols");
  make_executable(folder, "path2/mymenu");
  const std::string bin = (folder.path() / "bin").string();
  const std::string path = (folder.path() / "path1").string() + ":" + (folder.path() / "path2").string();
  const struct {
    const char* name;
    // The command that stands in for GOMENU when it is not empty: "mymenu --from orrery" is then
    // looked up and brings its own words as arguments. It does not help other names, so "matcher"
    // is still not found.
    const char* menu;
    std::string path;  // "" for not found
    // The first is the file's name as it is on disk, not as it was asked for: "CAROLS" gives
    // "Carols". A name with a folder in it finds nothing, though ../bin/gomenu would lead from bin
    // to GOMENU.
    std::vector<std::string> arguments;
  } cases[] = {
      {"gomenu", "", bin + "/GOMENU", {"GOMENU"}},
      {"CAROLS", "", folder.path().string() + "/path2/Carols", {"Carols"}},
      {"GOMENU", "mymenu --from orrery", folder.path().string() + "/path2/mymenu", {"mymenu", "--from", "orrery"}},
      {"matcher", "mymenu", "", {}},
      {"../bin/gomenu", "", "", {}},
      // The words after the name are the started program's command line.
      {"carols  SAMPLE x", "", folder.path().string() + "/path2/Carols", {"Carols", "SAMPLE", "x"}},
      {"", "", "", {}},
  };
  for (const auto& c : cases) {
    const auto found = find_program(c.name, c.menu, bin, path);
    // A case without a path ends here, since found has no value to look into.
    if (c.path.empty()) {
      EXPECT_FALSE(found.has_value()) << c.name;
      continue;
    }
    ASSERT_TRUE(found.has_value()) << c.name;
    EXPECT_EQ(found->path, c.path) << c.name;
    EXPECT_EQ(found->arguments, c.arguments) << c.name;
  }
}

TEST(ProgramSearch, ARunTellsWhichProgramsItCouldStart) {
  TempFolder folder(TempFolder::Use::work_in);
  make_executable(folder, "path/clipview");
  // Replaces the path instead of adding to it, so a program named carols installed on the machine
  // cannot be found through it.
  const Environment path("PATH", (folder.path() / "path").c_str());
  auto run = make_run();
  // Only the first word is looked up; the words after it are the command line of the program to
  // start.
  EXPECT_TRUE(run.rt().program_exists("clipview SAMPLE"));
  EXPECT_TRUE(run.rt().program_exists("CLIPVIEW"));
  EXPECT_FALSE(run.rt().program_exists("carols"));
  EXPECT_FALSE(run.rt().program_exists(""));
}

// Runs body as a program named "probe" through the same entry a real one uses and returns its exit
// status. The args are those after the program's name.
int run_with(const std::vector<std::string>& args, const std::function<void(Runtime&)>& body,
             bool takes_command_line = false) {
  static const ProgramInfo info{"probe", "a test program", "probe", false};
  ProgramInfo this_info = info;
  this_info.takes_command_line = takes_command_line;
  std::vector<char*> argv;
  std::vector<std::string> copy = args;
  // The name goes in before any pointer is taken, because inserting moves the strings and would
  // leave earlier pointers dangling.
  copy.insert(copy.begin(), "probe");
  for (std::string& arg : copy) argv.push_back(arg.data());
  // A program's body is a plain function: this one runs the test's.
  static const std::function<void(Runtime&)>* current_body = nullptr;
  // Set on each call, as the static outlives it. The pointer is good only until run_with returns,
  // since the caller's body may be a temporary.
  current_body = &body;
  // The lambda captures nothing, which is what lets it become a plain function; it reaches the
  // test's body through the static pointer.
  const Program program{this_info, [](Runtime& rt) { (*current_body)(rt); }};
  return run_program(program, static_cast<int>(argv.size()), argv.data());
}

TEST(Runner, OptionsAndTheWayARunEnds) {
  TempFolder folder(TempFolder::Use::work_in);
  const Environment display("ORRERY_DISPLAY", "null");
  // A command that ends with status 1, so a job that is delivered at all shows as a failure.
  const Environment printer("ORRERY_PRINTER", "|false");
  const Environment disk("ORRERY_DISK", "no-disk");
  const auto nothing = [](Runtime&) {};
  const struct {
    const char* name;
    std::vector<std::string> args;
    bool takes_command_line;
    std::function<void(Runtime&)> body;
    // 0 for a run that ended well, 1 for one that a failure ended, 2 for arguments the program
    // does not take.
    int status;
    std::string error;
  } cases[] = {
      {"normal end", {}, false, nothing, 0, ""},
      {"unknown option", {"-x"}, false, nothing, 2, "probe: unknown option '-x' (try --help)\n"},
      {"an argument", {"extra"}, false, nothing, 2,
       "probe: this program takes no arguments, not 'extra' (try --help)\n"},
      {"version", {"--version"}, false, nothing, 0, ""},
      {"a failure", {}, false, [](Runtime& rt) { rt.open_file("NONE.DAT", FileMode::input, File{1}); }, 1,
       "probe: cannot open NONE.DAT: not in the current folder nor in the disk folder no-disk; ORRERY_DISK names "
       "another\n"},
      {"a printer job left open is delivered at the end",
       {},
       false,
       [](Runtime& rt) { rt.open_file("LPT1:", FileMode::output, File{1}); },
       1,
       "probe: printer job not delivered: 'false' exited with status 1\n"},
      {"starting a program that is nowhere", {}, false, [](Runtime& rt) { rt.start_program("nowhere"); }, 0, ""},
      {"command text", {"-x", "--help"}, true,
       [](Runtime& rt) {
         // The two arguments are joined by a blank and made capitals. A wrong text throws, which
         // would show as status 1 and a line on the error output. Here --help is not alone and so
         // is data, whereas --help by itself is answered with the help text.
         if (rt.command_line() != "-X --HELP") throw Failure("wrong command line");
       },
       0, ""},
  };
  for (const auto& c : cases) {
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    const int status = run_with(c.args, c.body, c.takes_command_line);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error) << c.name;
    EXPECT_EQ(status, c.status) << c.name;
    // The version case is the one whose output is looked at here, and only for its start.
    if (std::string(c.name) == "version") {
      EXPECT_EQ(out.rfind("probe ", 0), 0u) << out;
    }
  }
}

TEST(Runner, HelpAndVersionNameTheProgramAndTheProduct) {
  const Environment display("ORRERY_DISPLAY", "null");
  const std::regex version("probe \\(Orrery\\) [0-9]+\\.[0-9]+\\.[0-9]+\n");
  // In this regular expression grammar a dot does not match a line feed, hence (.|\n). The leading
  // and trailing parts are needed because regex_match has to cover the whole output.
  const std::regex help("probe: a test program\n\nusage: probe\n(.|\n)*ORRERY_COLORS(.|\n)*");
  const struct {
    std::vector<std::string> args;
    // With true, the arguments are text for the program. --version and --help are still answered
    // for it, but -h is passed on as data.
    bool takes_command_line;
    const std::regex* expected;  // null: the program runs and writes nothing
  } cases[] = {
      {{"--version"}, false, &version}, {{"--version"}, true, &version}, {{"--help"}, false, &help},
      {{"-h"}, false, &help},           {{"--help"}, true, &help},       {{"-h"}, true, nullptr},
  };
  for (const auto& c : cases) {
    bool ran = false;
    ::testing::internal::CaptureStdout();
    const int status = run_with(c.args, [&](Runtime&) { ran = true; }, c.takes_command_line);
    const std::string out = ::testing::internal::GetCapturedStdout();
    const std::string label = c.args[0] + (c.takes_command_line ? " (command line is data)" : "");
    EXPECT_EQ(status, 0) << label;
    // An option that is answered must not run the body as well.
    EXPECT_EQ(ran, c.expected == nullptr) << label;
    if (c.expected != nullptr) {
      EXPECT_TRUE(std::regex_match(out, *c.expected)) << label << ":\n" << out;
    } else {
      EXPECT_EQ(out, "") << label;
    }
  }
}

// A run of several programs hands over, in this process, only a plain start
// of a program it holds (whatever the case of its name); words the program
// answers itself, or a program it does not hold, end the run with the start
// asked for, as a process of its own would take it.
TEST(Runner, HandsOverOnlyAPlainStartOfAProgramItHolds) {
  const Environment display("ORRERY_DISPLAY", "null");
  // The bodies are plain functions: what they start and record is here.
  static std::string next;
  // Names the programs in the order they ran, the reader with the command line it received. With
  // no words that line is empty, which leaves "reader " with a blank at its end.
  static std::vector<std::string> ran;
  const Program first{{"probe", "a test program", "probe", false},
                      [](Runtime& rt) {
                        ran.push_back("probe");
                        rt.start_program(next);
                      }};
  // The true marks a program that takes a command line, so "READER -h" is handed over and -h
  // reaches it as data. For plain, which takes none, -h is an option and "extra" an error, and
  // neither start is handed over.
  const Program data{{"reader", "a test program", "reader FILE", true},
                     [](Runtime& rt) { ran.push_back("reader " + rt.command_line()); }};
  const Program plain{{"plain", "a test program", "plain", false}, [](Runtime&) { ran.push_back("plain"); }};
  // Held by address, so the ending can be compared with the very program that ran last.
  const Program* const programs[] = {&first, &data, &plain};
  const struct {
    const char* start;
    std::vector<std::string> ran;
    const Program* last;
    EndReason reason;
  } cases[] = {
      {"reader", {"probe", "reader "}, &data, EndReason::program},
      {"reader sample.txt", {"probe", "reader SAMPLE.TXT"}, &data, EndReason::program},
      {"READER -h", {"probe", "reader -H"}, &data, EndReason::program},
      {"reader --help", {"probe"}, &first, EndReason::started},
      {"reader --version", {"probe"}, &first, EndReason::started},
      {"Plain", {"probe", "plain"}, &plain, EndReason::program},
      {"plain -h", {"probe"}, &first, EndReason::started},
      {"plain extra", {"probe"}, &first, EndReason::started},
      {"elsewhere", {"probe"}, &first, EndReason::started},
  };
  for (const auto& c : cases) {
    // Both variables are static and keep their values from the case before, so they are set anew
    // ahead of the run.
    next = c.start;
    ran.clear();
    RunEnding ending;
    // A start that is not handed over is no failure: the status is 0 there too, and the ending
    // tells the two apart.
    EXPECT_EQ(run_programs(programs, first, {}, &ending), 0) << c.start;
    EXPECT_EQ(ran, c.ran) << c.start;
    EXPECT_EQ(ending.last, c.last) << c.start;
    EXPECT_EQ(ending.reason, c.reason) << c.start;
    // The text comes back just as it was asked for, words and case included, and is empty when the
    // last program simply ended.
    EXPECT_EQ(ending.next_command, c.reason == EndReason::started ? c.start : "") << c.start;
  }
}

TEST(Runner, TellsWhereThePrintoutsWentOnceTheRunIsOver) {
  TempFolder folder(TempFolder::Use::work_in);
  // Reads its whole input first, so the job is taken before the command fails. It then writes two
  // lines of errors, of which the message quotes the first, and exits with status 3.
  folder.write("jammed", "#!/bin/sh\ncat >/dev/null\necho 'paper jam' >&2\necho 'second line' >&2\nexit 3\n");
  ::chmod((folder.path() / "jammed").c_str(), 0755);
  const Environment display("ORRERY_DISPLAY", "null");
  // Makes a body that prints the given number of jobs one after another, reusing file number 1.
  const auto print_jobs = [](int jobs, bool catch_failures) {
    // Captures by copy, because the body runs long after the parameters of print_jobs are gone.
    return [=](Runtime& rt) {
      for (int job = 0; job < jobs; ++job) {
        // Covers the whole job, since printers fail at different steps: a file in a missing folder
        // at the open, a command at the close.
        try {
          rt.open_file("LPT1:", FileMode::output, File{1});
          rt.write_line(File{1}, "job");
          rt.close_file(File{1});
        } catch (const PrinterFailure&) {
          // Thrown again, the failure ends the run with status 1. Swallowed, it lets the next job
          // go ahead and the run end with 0, and the message is left for the end of the run.
          if (!catch_failures) throw;
        }
      }
    };
  };
  const struct {
    std::string printer;
    std::function<void(Runtime&)> body;
    int status;
    // The whole error output, so an extra line fails the case. One job is told as "the printout
    // was", three as "3 printouts were", and none leaves the output empty.
    std::string error;
  } cases[] = {
      {"lpt1.txt", print_jobs(1, false), 0, "probe: the printout was appended to lpt1.txt\n"},
      {"paper.txt", print_jobs(3, false), 0, "probe: 3 printouts were appended to paper.txt\n"},
      {"|tee job.txt", print_jobs(1, false), 0, "probe: the printout was handed to 'tee job.txt'\n"},
      {"lpt1.txt", print_jobs(0, false), 0, ""},
      // A failure the program caught and told in its own words is told at the end.
      {"|no-such-printer-command-here", print_jobs(1, true), 0,
       "probe: printer job not delivered: cannot start 'no-such-printer-command-here': no such command\n"},
      // The command's first line of errors; the same failure twice is told once.
      {"|./jammed --now", print_jobs(2, true), 0,
       "probe: printer job not delivered: './jammed --now' exited with status 3: paper jam\n"},
      // A job whose text could not be written is not told as delivered,
      // though its file then closes.
      {"/dev/full", print_jobs(1, true), 0,
       "probe: printer not ready: cannot write /dev/full: no space left on device\n"},
      // One that ended the run is its failure line, told once.
      {"no-folder/lpt1.txt", print_jobs(1, false), 1,
       "probe: printer not ready: cannot write no-folder/lpt1.txt: no such file\n"},
  };
  for (const auto& c : cases) {
    // Must be in place before the run below, which reads its printer from the environment.
    const Environment printer("ORRERY_PRINTER", c.printer.c_str());
    ::testing::internal::CaptureStderr();
    const int status = run_with({}, c.body);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.error) << c.printer;
    EXPECT_EQ(status, c.status) << c.printer;
  }
}

}  // namespace
}  // namespace orrery
