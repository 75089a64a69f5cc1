// The main of every program: options, settings and back end (the start),
// the body, and one orderly end whatever way the run ends: the last frame
// shown, the terminal restored, then one line on standard error for a
// failure, then the next program started in place of this one. In an
// executable that holds several programs, a program that starts another of
// them hands the back end and sound output over to it instead, and the run
// ends once, after the last.
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/ascii_case.h"
#include "platform/base/visible_text.h"
#include "platform/base/words.h"
#include "platform/core/file_names.h"
#include "platform/core/program_options.h"
#include "platform/core/program_search.h"
#include "platform/core/run_sound.h"
#include "platform/core/runtime_control.h"
#include "platform/program_main.h"

namespace orrery {

namespace {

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
  const auto command = find_program(name, settings.menu);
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
// The run's sound output stays open: the runner closes it at the run's end.
class ProgramEnd {
 public:
  explicit ProgramEnd(Runtime& runtime) : runtime_(runtime) {}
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
      RuntimeControl(runtime_).silence_speaker();
    }
    while (next_file_ <= last_file) runtime_.close_file(File{next_file_++});
  }

 private:
  static constexpr int last_file = 255;
  Runtime& runtime_;
  bool speaker_closed_ = false;
  int next_file_ = 1;
};

// How one program's part of the run ended, and what comes after it.
struct ProgramOutcome {
  RunEnd end{EndReason::program, {}, 0};
  std::string error;  // the failure's message, for EndReason::error
  // The program of this run that takes over, with its command line; null
  // when the run ends here.
  const Program* next = nullptr;
  Text next_command_text;
};

// What runs programs one after another on one back end and sound output,
// which live for the whole run; each program has a Runtime of its own.
class Runner {
 public:
  explicit Runner(std::span<const Program* const> registered) : registered_(registered) {}

  int run(const Program& first, std::span<const std::string> words, RunEnding* ending);

 private:
  // The back end, the sound output and the first program's Runtime; the
  // exit status when the run ends before the program begins.
  std::optional<int> start(const ProgramInfo& info, const Text& command_text);
  ProgramOutcome run_one(const Program& program);
  ProgramOutcome run_body(const Program& program);
  // The registered program that start_program's words hand over to, or
  // null: a program not among them, or the menu when ORRERY_MENU names
  // another command for it, is started as a process.
  const Program* hand_over_target(const std::vector<std::string>& words) const;
  void show_last_frame(ProgramOutcome& outcome);
  void collect_notices(const Program& program, const ProgramOutcome& outcome);
  // A line for the user: told by the back end now, or kept for standard error.
  void notice(const std::string& line);
  // The next program's Runtime on the same back end; false, with the
  // failure in the outcome, when it cannot begin.
  bool take_over(const Program& next, ProgramOutcome& outcome);
  int end(const Program& last, ProgramOutcome& outcome, RunEnding* ending);
  // Whether the back end, now finished and put back, starts programs by
  // replacing this process, and whether it told the failure itself.
  struct Finished {
    bool starts_programs = false;
    bool told_failure = false;
  };
  Finished finish(ProgramOutcome& outcome);
  void abandon();

  std::span<const Program* const> registered_;
  // In this order: the program's Runtime goes before the sound output and
  // the back end it borrows.
  std::unique_ptr<Backend> backend_;
  std::optional<RunSound> sound_;
  std::vector<std::string> notices_;  // for standard error once the display is restored
  Settings settings_;                 // the running program's
  std::unique_ptr<Runtime> runtime_;
};

void Runner::abandon() {
  runtime_.reset();
  sound_.reset();
  backend_.reset();
}

std::optional<int> Runner::start(const ProgramInfo& info, const Text& command_text) {
  try {
    try {
      settings_ = settings_from_environment();
    } catch (const Failure& failure) {
      record_refused_start(failure.what());
      throw;
    }
    backend_ = make_backend(settings_);
    sound_.emplace(*backend_);
    try {
      runtime_ = std::make_unique<Runtime>(*backend_, *sound_, settings_, command_text);
    } catch (const Failure& failure) {
      // A sound file that cannot be made: the back end's emptied log is
      // gone with it, so the refusal is recorded as a setting's would be.
      abandon();
      record_refused_start(failure.what());
      throw;
    }
  } catch (const RunEnd& run_end) {
    // Ended before the program began (a signal, the window closed while it
    // opened): the back end is put back, and the status is the end's.
    abandon();
    return run_end.reason == EndReason::signal ? run_end.status : 0;
  } catch (const StartFailure& failure) {
    abandon();
    std::fprintf(stderr, "%s: %s\n", info.name, failure.what());
    return 2;
  } catch (...) {
    const std::string message = message_of_current_exception();
    abandon();
    std::fprintf(stderr, "%s: %s\n", info.name, message.c_str());
    return 1;
  }
  return std::nullopt;
}

const Program* Runner::hand_over_target(const std::vector<std::string>& words) const {
  if (words.empty()) return nullptr;
  if (same_but_case(words.front(), "gomenu") && !settings_.menu.empty()) return nullptr;
  for (const Program* program : registered_) {
    if (!same_but_case(words.front(), program->info.name)) continue;
    // Only a plain start is handed over: a program given words it takes
    // as options answers them as a process of its own would.
    return runs_with(program->info, std::span(words).subspan(1)) ? program : nullptr;
  }
  return nullptr;
}

// One program of the run, from its Runtime made to its Runtime gone.
ProgramOutcome Runner::run_one(const Program& program) {
  RuntimeControl(*runtime_).set_registered_programs(
      [this](const Text& name) { return hand_over_target(split_at_blanks(name)) != nullptr; });
  ProgramOutcome outcome = run_body(program);
  show_last_frame(outcome);
  collect_notices(program, outcome);
  runtime_.reset();
  return outcome;
}

ProgramOutcome Runner::run_body(const Program& program) {
  ProgramOutcome outcome;
  ProgramEnd program_end(*runtime_);
  try {
    try {
      program.body(*runtime_);
    } catch (const RunEnd& run_end) {
      outcome.end = run_end;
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
  if (outcome.end.reason != EndReason::started) return outcome;
  const std::vector<std::string> words = split_at_blanks(outcome.end.next_program);
  outcome.next = hand_over_target(words);
  if (!words.empty()) outcome.next_command_text = join_with_blanks(std::span(words).subspan(1));
  return outcome;
}

// The program's last frame, at a hand-over to the next program or at the
// end of the run; a hand-over that fails (a signal, a snap that cannot be
// written) ends the run there instead. At the end the sound output is
// closed first: nothing sounds once the last program has ended.
void Runner::show_last_frame(ProgramOutcome& outcome) {
  RuntimeControl control(*runtime_);
  if (outcome.next != nullptr) {
    try {
      backend_->show(runtime_->frame(), Moment::hand_over, control.key_sink());
      return;
    } catch (const RunEnd& run_end) {
      outcome.end = run_end;
    } catch (...) {
      outcome.error = message_of_current_exception();
      outcome.end = RunEnd{EndReason::error, {}, 1};
    }
    outcome.next = nullptr;
  }
  try {
    sound_->close();
    if (!outcome.error.empty()) backend_->report_failure(outcome.error);
    backend_->show(runtime_->frame(), Moment::end, control.key_sink());
  } catch (...) {
    // The run is over; what matters now is restoring the terminal.
  }
}

// Why the music was silent (said once, at the run's end), where the
// printouts went, and why any did not, which a program may have told only
// in its own words: for after the run.
void Runner::collect_notices(const Program& program, const ProgramOutcome& outcome) {
  const RuntimeControl control(*runtime_);
  const std::string prefix = std::string(program.info.name) + ": ";
  for (const std::string& line : control.after_run()) notice(prefix + visible_text(line));
  const std::string sound_notice = outcome.next == nullptr ? control.speaker_notice() : std::string();
  if (!sound_notice.empty()) notice(prefix + visible_text(sound_notice));
  for (const std::string& line : control.printer_report()) {
    // A command's own error output is part of its failure's line.
    const std::string shown = visible_text(line);
    if (shown != outcome.error) notice(prefix + shown);
  }
}

void Runner::notice(const std::string& line) {
  if (backend_->tells_the_user()) {
    backend_->tell(line);
  } else {
    notices_.push_back(line);
  }
}

// The next program starts as a process of its own would: with the settings
// of the environment, which the program before may have changed (the
// menu's mark), and the words after its name.
bool Runner::take_over(const Program& next, ProgramOutcome& outcome) {
  try {
    backend_->hand_over(next.info.name, outcome.next_command_text);
    settings_ = settings_from_environment();
    runtime_ = std::make_unique<Runtime>(*backend_, *sound_, settings_, outcome.next_command_text);
    return true;
  } catch (...) {
    outcome.error = message_of_current_exception();
    outcome.end = RunEnd{EndReason::error, {}, 1};
    try {
      backend_->report_failure(outcome.error);
    } catch (...) {
      // Standard error still gets it.
    }
    return false;
  }
}

Runner::Finished Runner::finish(ProgramOutcome& outcome) {
  Finished finished;
  try {
    sound_->close();
    backend_->finish(outcome.end.reason);
    finished.starts_programs = backend_->starts_programs();
    finished.told_failure = backend_->tells_the_user() && !outcome.error.empty();
  } catch (...) {
    if (outcome.error.empty()) {
      outcome.error = message_of_current_exception();
      outcome.end = RunEnd{EndReason::error, {}, 1};
    }
  }
  abandon();
  return finished;
}

int Runner::end(const Program& last, ProgramOutcome& outcome, RunEnding* ending) {
  const Finished finished = finish(outcome);
  // Now that the terminal is restored.
  for (const std::string& line : notices_) std::fprintf(stderr, "%s\n", line.c_str());
  if (ending != nullptr) {
    const bool started = outcome.end.reason == EndReason::started;
    *ending = RunEnding{&last, outcome.end.reason, outcome.error, started ? outcome.end.next_program : Text()};
  }
  if (outcome.end.reason == EndReason::error) {
    // A back end may end the run as an error after reporting it itself.
    if (!outcome.error.empty() && !finished.told_failure) {
      std::fprintf(stderr, "%s: %s\n", last.info.name, outcome.error.c_str());
    }
    return 1;
  }
  if (outcome.end.reason == EndReason::started && finished.starts_programs) {
    return start_next_program(last.info, outcome.end.next_program, settings_);
  }
  return outcome.end.reason == EndReason::signal ? outcome.end.status : 0;
}

int Runner::run(const Program& first, std::span<const std::string> words, RunEnding* ending) {
  Text command_text;
  if (const std::optional<int> status = answer_options(first.info, words, command_text)) return *status;
  if (const std::optional<int> status = start(first.info, command_text)) return *status;
  const Program* program = &first;
  for (;;) {
    ProgramOutcome outcome = run_one(*program);
    if (outcome.next == nullptr) return end(*program, outcome, ending);
    program = outcome.next;
    if (!take_over(*program, outcome)) return end(*program, outcome, ending);
  }
}

}  // namespace

int run_program(const Program& program, int argc, char** argv) {
  const std::vector<std::string> words(argv + std::min(argc, 1), argv + argc);
  return Runner({}).run(program, words, nullptr);
}

int run_programs(std::span<const Program* const> programs, const Program& first, std::span<const std::string> words,
                 RunEnding* ending) {
  return Runner(programs).run(first, words, ending);
}

}  // namespace orrery
