// The main of every program: options, settings and back end, the body, and
// one orderly end whatever way the run ends: the last frame shown, the
// terminal restored, then one line on standard error for a failure, then the
// next program started in place of this one.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "platform/backends/headless/headless_backend.h"
#include "platform/core/ascii_case.h"
#include "platform/core/executable_folder.h"
#include "platform/core/file_names.h"
#include "platform/core/program_search.h"
#include "platform/program_main.h"
#include "platform/visible_text.h"

namespace orrery {

namespace {

void print_help(const ProgramInfo& info) {
  std::printf("%s: %s\n\nusage: %s\n       %s %s | --version\n\nsettings (environment variables):\n",
              info.name, info.summary, info.usage, info.name, info.takes_command_line ? "--help" : "-h | --help");
  print_settings_help(stdout);
}

enum class OptionResult { run, exit_ok, exit_usage };

OptionResult handle_options(const ProgramInfo& info, int argc, char** argv, Text& command_text) {
  const auto show = [&](const std::string& arg) {
    if (arg == "--version") {
      std::printf("%s (Orrery) %s\n", info.name, ORRERY_VERSION);
    } else {
      print_help(info);
    }
    return OptionResult::exit_ok;
  };
  // A program whose command line is data takes only the long words as
  // options: "-h" could be a name of its own.
  if (info.takes_command_line) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "--version")) return show(argv[1]);
    for (int i = 1; i < argc; ++i) {
      if (i > 1) command_text += ' ';
      command_text += argv[i];
    }
    return OptionResult::run;
  }
  if (argc > 1) {
    const std::string arg = argv[1];
    if (arg == "--help" || arg == "-h" || arg == "--version") return show(arg);
    if (arg.starts_with('-')) {
      std::fprintf(stderr, "%s: unknown option '%s' (try --help)\n", info.name, visible_text(arg, 40).c_str());
    } else {
      std::fprintf(stderr, "%s: this program takes no arguments, not '%s' (try --help)\n", info.name,
                   visible_text(arg, 40).c_str());
    }
    return OptionResult::exit_usage;
  }
  return OptionResult::run;
}

// The message of whatever a run threw, other than RunEnd, fit to be shown
// on the terminal and logged: file names and tokens from outside may hold
// control characters.
std::string message_of_current_exception() {
  try {
    throw;
  } catch (const std::bad_alloc&) {
    return "out of memory";
  } catch (const std::exception& e) {
    return visible_text(e.what());
  } catch (...) {
    return "unknown failure";
  }
}

// Closes every file still open, so that a printer job is delivered (or its
// failure reported) at the end of the run. close_file of a number that is not
// open does nothing.
void close_all_files(Runtime& runtime) {
  for (int number = 1; number <= 255; ++number) runtime.close_file(File{number});
}

// Replaces this process with the next program. The exit status when that
// cannot be done: 0 when there is simply no such program (the disk's menu
// is optional), 1 with a message when the one asked for cannot be started.
int start_next_program(const ProgramInfo& info, const Text& name, const Settings& settings) {
  const char* path = std::getenv("PATH");
  const auto command = find_program(name, settings.menu, executable_folder(), path == nullptr ? "" : path);
  if (!command) {
    if (!same_but_case(name, "gomenu") || settings.menu.empty()) return 0;
    std::fprintf(stderr, "%s: cannot start the menu program: ORRERY_MENU names '%s', which is not an executable file\n",
                 info.name, visible_text(settings.menu).c_str());
    return 1;
  }
  std::fflush(nullptr);
  exec_program(*command);
  const int error = errno;
  std::fprintf(stderr, "%s: cannot start %s: %s\n", info.name, visible_text(command->path).c_str(),
               cause_text(error).c_str());
  return 1;
}

// Settings that cannot be read in a run that would be in script mode: its
// dump and log say so, rather than keep what an earlier run left there.
void record_refused_settings(const std::string& message) {
  const auto setting = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value != nullptr ? value : "");
  };
  const std::string display = setting("ORRERY_DISPLAY");
  const bool script_mode = display == "headless" || ((display.empty() || display == "auto") &&
                                                     (::isatty(STDIN_FILENO) == 0 || ::isatty(STDOUT_FILENO) == 0));
  if (script_mode) {
    record_refused_run(setting("ORRERY_KEYS"), setting("ORRERY_DUMP"), setting("ORRERY_LOG"), message);
  }
}

}  // namespace

int run_program(const ProgramInfo& info, int argc, char** argv, const std::function<void(Runtime&)>& body) {
  Text command_text;
  switch (handle_options(info, argc, argv, command_text)) {
    case OptionResult::exit_ok:
      return 0;
    case OptionResult::exit_usage:
      return 2;
    case OptionResult::run:
      break;
  }

  Settings settings;
  std::unique_ptr<Runtime> runtime;
  try {
    try {
      settings = settings_from_environment();
    } catch (const Failure& failure) {
      record_refused_settings(failure.what());
      throw;
    }
    std::unique_ptr<Backend> backend = make_backend(settings);
    const bool script_mode = backend->virtual_clock();
    try {
      runtime = std::make_unique<Runtime>(std::move(backend), settings, command_text);
    } catch (const Failure& failure) {
      // A sound file that cannot be made: the back end's emptied log is
      // gone with it, so the refusal is recorded as a setting's would be.
      if (script_mode) record_refused_run(settings.keys_path, settings.dump_path, settings.log_path, failure.what());
      throw;
    }
  } catch (const StartFailure& failure) {
    std::fprintf(stderr, "%s: %s\n", info.name, failure.what());
    return 2;
  } catch (...) {
    std::fprintf(stderr, "%s: %s\n", info.name, message_of_current_exception().c_str());
    return 1;
  }

  RunEnd end{EndReason::program, {}, 0};
  std::string error;
  try {
    try {
      body(*runtime);
    } catch (const RunEnd& run_end) {
      end = run_end;
    }
    // Nothing sounds once the program has ended, however it ended.
    runtime->close_speaker();
    close_all_files(*runtime);
  } catch (const RunEnd& run_end) {
    end = run_end;
  } catch (...) {
    error = message_of_current_exception();
    end = RunEnd{EndReason::error, {}, 1};
    try {
      runtime->close_speaker();
      close_all_files(*runtime);
    } catch (...) {
      // The first failure is the one reported.
    }
  }
  runtime->close_speaker();

  Backend& backend = runtime->backend();
  bool starts_programs = false;
  try {
    if (!error.empty()) backend.log_event("error " + error);
    backend.show(runtime->frame(), Moment::end, runtime->key_sink());
  } catch (...) {
    // The run is over; what matters now is restoring the terminal.
  }
  try {
    backend.finish(end.reason);
    starts_programs = backend.starts_programs();
  } catch (...) {
    if (error.empty()) {
      error = message_of_current_exception();
      end = RunEnd{EndReason::error, {}, 1};
    }
  }
  const std::string sound_notice = runtime->speaker_notice();
  const std::vector<std::string> printer_lines = runtime->printer_report();
  runtime.reset();

  // Now that the terminal is restored: why the music was silent, where the
  // printouts went, and why any did not, which a program may have told only
  // in its own words.
  if (!sound_notice.empty()) std::fprintf(stderr, "%s: %s\n", info.name, visible_text(sound_notice).c_str());
  for (const std::string& line : printer_lines) {
    // A command's own error output is part of its failure's line.
    const std::string shown = visible_text(line);
    if (shown != error) std::fprintf(stderr, "%s: %s\n", info.name, shown.c_str());
  }
  if (end.reason == EndReason::error) {
    // A back end may end the run as an error after reporting it itself.
    if (!error.empty()) std::fprintf(stderr, "%s: %s\n", info.name, error.c_str());
    return 1;
  }
  if (end.reason == EndReason::started && starts_programs) return start_next_program(info, end.next_program, settings);
  return end.reason == EndReason::signal ? end.status : 0;
}

}  // namespace orrery
