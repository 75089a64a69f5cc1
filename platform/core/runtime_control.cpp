// RuntimeControl: the runner's side of a Runtime.
#include "platform/core/runtime_control.h"

#include "platform/core/runtime_state.h"

namespace orrery {

// The runner works here on the same State as the program, not on copies of the keyboard or
// settings, so those references are valid only while the Runtime lives.
Backend& RuntimeControl::backend() { return *runtime_.state_->backend; }
KeySink& RuntimeControl::key_sink() { return runtime_.state_->keyboard; }
const Settings& RuntimeControl::settings() const { return runtime_.state_->settings; }

// An empty function is accepted: program_exists tests it before the call and falls back on
// find_program.
void RuntimeControl::set_registered_programs(std::function<bool(const Text&)> registered) {
  runtime_.state_->registered_program = std::move(registered);
}

void RuntimeControl::silence_speaker() { runtime_.state_->speaker->close(); }
// The speaker is closed first because it plays on the sound output.
void RuntimeControl::close_speaker() {
  runtime_.state_->speaker->close();
  runtime_.state_->sound->close();
}
std::string RuntimeControl::speaker_notice() const { return runtime_.state_->speaker->notice(); }

std::vector<std::string> RuntimeControl::printer_report() const {
  return printer_report_lines(runtime_.state_->printer_record);
}

std::vector<std::string> RuntimeControl::after_run() const { return runtime_.state_->after_run; }

}  // namespace orrery
