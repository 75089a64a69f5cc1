// RuntimeControl: the runner's side of a Runtime.
#include "platform/core/runtime_control.h"

#include "platform/core/runtime_state.h"

namespace orrery {

// Gives the runner access to a Runtime's State, by reference for the live parts and by value for
// the reports, which can outlast the Runtime. At a handover, take_sound detaches the output from
// the old speaker and next_runtime passes it to the new one.
Backend& RuntimeControl::backend() { return *runtime_.state_->backend; }
KeySink& RuntimeControl::key_sink() { return runtime_.state_->keyboard; }
const Settings& RuntimeControl::settings() const { return runtime_.state_->settings; }

// An empty function is allowed: program_exists tests for it and then goes straight to the search
// on disk.
void RuntimeControl::set_registered_programs(std::function<bool(const Text&)> registered) {
  runtime_.state_->registered_program = std::move(registered);
}

// The back end is only borrowed, so it must outlive the new Runtime.
std::unique_ptr<Runtime> RuntimeControl::next_runtime(Backend& backend, Settings settings, Text command_text,
                                                      std::unique_ptr<SoundOutput> sound) {
  return std::unique_ptr<Runtime>(new Runtime(backend, std::move(settings), std::move(command_text), std::move(sound)));
}

void RuntimeControl::close_speaker() { runtime_.state_->speaker->close(); }
std::unique_ptr<SoundOutput> RuntimeControl::take_sound() { return runtime_.state_->speaker->hand_over(); }
std::string RuntimeControl::speaker_notice() const { return runtime_.state_->speaker->notice(); }

std::vector<std::string> RuntimeControl::printer_report() const {
  return printer_report_lines(runtime_.state_->printer_record);
}

std::vector<std::string> RuntimeControl::after_run() const { return runtime_.state_->after_run; }

}  // namespace orrery
