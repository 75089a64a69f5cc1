// The main of every program: options, settings and back end (the start),
// the body, and one orderly end whatever way the run ends: the last frame
// shown, the terminal restored, then one line on standard error for a
// failure, then the next program started in place of this one. In an
// executable that holds several programs, a program that starts another of
// them hands the back end over to it instead, and the run ends once, after
// the last.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "orrery_build.h"
#include "platform/base/ascii_case.h"
#include "platform/base/executable_folder.h"
#include "platform/core/file_names.h"
#include "platform/core/program_search.h"
#include "platform/core/runtime_control.h"
#include "platform/base/words.h"
#include "platform/program_main.h"
#include "platform/base/visible_text.h"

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
  // options, and -h when the program can tell that it names no data of its own.
  if (info.takes_command_line) {
    if (argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "--version")) return show(argv[1]);
    if (argc == 2 && std::string(argv[1]) == "-h" && info.names_data != nullptr && !info.names_data(argv[1])) {
      return show(argv[1]);
    }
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

// The speaker and the files of one program, each closed exactly once
// whatever way the program ends: nothing sounds once it has ended, and a
// printer job is delivered (or its failure reported). A file whose closing
// fails is not closed again; the next call goes on with the files after it.
// When the next program takes over, the speaker falls silent and its output
// is kept for that program instead of being closed.
class ProgramEnd {
 public:
  explicit ProgramEnd(Runtime& runtime) : runtime_(runtime) {}

  void keep_sound() { keep_sound_ = true; }
  std::unique_ptr<SoundOutput> kept_sound() { return std::move(kept_sound_); }
  ~ProgramEnd() {
    try {
      close();
    } catch (...) {
      // A failure after the first is not reported.
    }
  }
  ProgramEnd(const ProgramEnd&) = delete;
  ProgramEnd& operator=(const ProgramEnd&) = delete;

  void close() {
    if (!speaker_closed_) {
      speaker_closed_ = true;
      if (keep_sound_) {
        kept_sound_ = RuntimeControl(runtime_).take_sound();
      } else {
        RuntimeControl(runtime_).close_speaker();
      }
    }
    while (next_file_ <= last_file) runtime_.close_file(File{next_file_++});
  }

 private:
  static constexpr int last_file = 255;
  Runtime& runtime_;
  bool keep_sound_ = false;
  std::unique_ptr<SoundOutput> kept_sound_;
  bool speaker_closed_ = false;
  int next_file_ = 1;
};

// How one program's part of the run ended.
struct ProgramOutcome {
  RunEnd end{EndReason::program, {}, 0};
  std::string error;  // the failure's message, for EndReason::error
  std::unique_ptr<SoundOutput> sound;  // kept for the next program
};

// What runs programs one after another on one back end.
class Runner {
 public:
  explicit Runner(std::span<const Program* const> registered) : registered_(registered) {}

  int run(const Program& first, int argc, char** argv);

 private:
  // The registered program that start_program's name (and command line)
  // hands over to, or null: a program not among them, or the menu when
  // ORRERY_MENU names another command for it, is started as a process.
  const Program* hand_over_target(const Text& name_and_arguments, const Settings& settings) const;
  ProgramOutcome run_body(const Program& program, Runtime& runtime);
  void show_last_frame(Runtime& runtime, ProgramOutcome& outcome, const Program*& next);
  void collect_notices(const Program& program, Runtime& runtime, const std::string& error);

  std::span<const Program* const> registered_;
  std::unique_ptr<Backend> backend_;
  std::vector<std::string> notices_;  // for standard error once the display is restored
};

const Program* Runner::hand_over_target(const Text& name_and_arguments, const Settings& settings) const {
  const std::vector<std::string> words = split_at_blanks(name_and_arguments);
  if (words.empty()) return nullptr;
  if (same_but_case(words.front(), "gomenu") && !settings.menu.empty()) return nullptr;
  for (const Program* program : registered_) {
    if (!same_but_case(words.front(), program->info.name)) continue;
    // Only a plain start is handed over: a program given words it takes
    // as options answers them as a process of its own would.
    const bool plain = program->info.takes_command_line
                           ? !(words.size() == 2 && (words[1] == "--help" || words[1] == "--version"))
                           : words.size() == 1;
    return plain ? program : nullptr;
  }
  return nullptr;
}

ProgramOutcome Runner::run_body(const Program& program, Runtime& runtime) {
  ProgramOutcome outcome;
  ProgramEnd program_end(runtime);
  try {
    try {
      program.body(runtime);
    } catch (const RunEnd& run_end) {
      outcome.end = run_end;
    }
    if (outcome.end.reason == EndReason::started &&
        hand_over_target(outcome.end.next_program, RuntimeControl(runtime).settings()) != nullptr) {
      program_end.keep_sound();
    }
    program_end.close();
  } catch (const RunEnd& run_end) {
    outcome.end = run_end;
  } catch (...) {
    outcome.error = message_of_current_exception();
    outcome.end = RunEnd{EndReason::error, {}, 1};
    try {
      program_end.close();
    } catch (...) {
      // The first failure is the one reported.
    }
  }
  outcome.sound = program_end.kept_sound();
  return outcome;
}

// The program's last frame, at a hand-over to the next program or at the
// end of the run; a hand-over that fails (a signal, a snap that cannot be
// written) ends the run there instead.
void Runner::show_last_frame(Runtime& runtime, ProgramOutcome& outcome, const Program*& next) {
  RuntimeControl control(runtime);
  if (next != nullptr) {
    try {
      backend_->show(runtime.frame(), Moment::hand_over, control.key_sink());
      return;
    } catch (const RunEnd& run_end) {
      outcome.end = run_end;
    } catch (...) {
      outcome.error = message_of_current_exception();
      outcome.end = RunEnd{EndReason::error, {}, 1};
    }
    next = nullptr;
  }
  try {
    if (!outcome.error.empty()) backend_->report_failure(outcome.error);
    backend_->show(runtime.frame(), Moment::end, control.key_sink());
  } catch (...) {
    // The run is over; what matters now is restoring the terminal.
  }
}

// Why the music was silent, where the printouts went, and why any did not,
// which a program may have told only in its own words: for after the run.
void Runner::collect_notices(const Program& program, Runtime& runtime, const std::string& error) {
  const RuntimeControl control(runtime);
  const std::string prefix = std::string(program.info.name) + ": ";
  for (const std::string& line : control.after_run()) notices_.push_back(prefix + visible_text(line));
  const std::string sound_notice = control.speaker_notice();
  if (!sound_notice.empty()) notices_.push_back(prefix + visible_text(sound_notice));
  for (const std::string& line : control.printer_report()) {
    // A command's own error output is part of its failure's line.
    const std::string shown = visible_text(line);
    if (shown != error) notices_.push_back(prefix + shown);
  }
}

int Runner::run(const Program& first, int argc, char** argv) {
  Text command_text;
  switch (handle_options(first.info, argc, argv, command_text)) {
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
      record_refused_start(failure.what());
      throw;
    }
    backend_ = make_backend(settings);
    try {
      runtime = std::make_unique<Runtime>(*backend_, settings, command_text);
    } catch (const Failure& failure) {
      // A sound file that cannot be made: the back end's emptied log is
      // gone with it, so the refusal is recorded as a setting's would be.
      backend_.reset();
      record_refused_start(failure.what());
      throw;
    }
  } catch (const RunEnd& run_end) {
    // Ended before the program began (a signal, the window closed while it
    // opened): the back end is put back, and the status is the end's.
    backend_.reset();
    return run_end.reason == EndReason::signal ? run_end.status : 0;
  } catch (const StartFailure& failure) {
    std::fprintf(stderr, "%s: %s\n", first.info.name, failure.what());
    return 2;
  } catch (...) {
    std::fprintf(stderr, "%s: %s\n", first.info.name, message_of_current_exception().c_str());
    return 1;
  }

  const Program* program = &first;
  ProgramOutcome outcome;
  for (;;) {
    const auto registered = [this, &settings](const Text& name) {
      return hand_over_target(name, settings) != nullptr;
    };
    RuntimeControl(*runtime).set_registered_programs(registered);
    outcome = run_body(*program, *runtime);
    const Program* next =
        outcome.end.reason == EndReason::started ? hand_over_target(outcome.end.next_program, settings) : nullptr;
    show_last_frame(*runtime, outcome, next);
    if (next == nullptr && outcome.sound) {
      // The hand-over did not happen after all: the run's sound ends here.
      outcome.sound->close();
      const std::string notice = outcome.sound->notice();
      if (!notice.empty()) notices_.push_back(std::string(program->info.name) + ": " + visible_text(notice));
      outcome.sound.reset();
    }
    collect_notices(*program, *runtime, outcome.error);
    runtime.reset();
    if (next == nullptr) break;

    // The next program starts as a process of its own would: with the
    // settings of the environment, which the program before may have
    // changed (the menu's mark), and the words after its name.
    program = next;
    try {
      backend_->hand_over(next->info.name);
      settings = settings_from_environment();
      const std::vector<std::string> words = split_at_blanks(outcome.end.next_program);
      command_text.clear();
      for (std::size_t i = 1; i < words.size(); ++i) command_text += (i > 1 ? " " : "") + words[i];
      runtime = RuntimeControl::next_runtime(*backend_, settings, command_text, std::move(outcome.sound));
    } catch (...) {
      outcome.error = message_of_current_exception();
      outcome.end = RunEnd{EndReason::error, {}, 1};
      if (outcome.sound) outcome.sound->close();
      try {
        backend_->report_failure(outcome.error);
      } catch (...) {
        // Standard error still gets it.
      }
      break;
    }
  }

  bool starts_programs = false;
  try {
    backend_->finish(outcome.end.reason);
    starts_programs = backend_->starts_programs();
  } catch (...) {
    if (outcome.error.empty()) {
      outcome.error = message_of_current_exception();
      outcome.end = RunEnd{EndReason::error, {}, 1};
    }
  }
  backend_.reset();

  // Now that the terminal is restored.
  for (const std::string& line : notices_) std::fprintf(stderr, "%s\n", line.c_str());
  if (outcome.end.reason == EndReason::error) {
    // A back end may end the run as an error after reporting it itself.
    if (!outcome.error.empty()) std::fprintf(stderr, "%s: %s\n", program->info.name, outcome.error.c_str());
    return 1;
  }
  if (outcome.end.reason == EndReason::started && starts_programs) {
    return start_next_program(program->info, outcome.end.next_program, settings);
  }
  return outcome.end.reason == EndReason::signal ? outcome.end.status : 0;
}

std::string base_name(const char* path) {
  const std::string text = path != nullptr ? path : "";
  return text.substr(text.rfind('/') + 1);
}

const Program* program_named(std::span<const Program* const> programs, const std::string& name) {
  for (const Program* program : programs) {
    if (name == program->info.name) return program;
  }
  return nullptr;
}

}  // namespace

int run_program(const Program& program, int argc, char** argv) { return Runner({}).run(program, argc, argv); }

int run_programs(std::span<const Program* const> programs, int argc, char** argv) {
  const std::string own_name = base_name(argc > 0 ? argv[0] : nullptr);
  if (const Program* program = program_named(programs, own_name)) return Runner(programs).run(*program, argc, argv);
  if (argc > 1) {
    if (const Program* program = program_named(programs, argv[1])) {
      return Runner(programs).run(*program, argc - 1, argv + 1);
    }
  }
  std::string names;
  for (const Program* program : programs) names += std::string(names.empty() ? "" : ", ") + program->info.name;
  std::fprintf(stderr, "%s: no program named '%s' here (the programs: %s)\n", own_name.c_str(),
               visible_text(argc > 1 ? argv[1] : "", 40).c_str(), names.c_str());
  return 2;
}

}  // namespace orrery
