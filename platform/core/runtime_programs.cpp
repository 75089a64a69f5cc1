// Runtime: the command line, and ending this program or handing over to
// another. The runner catches RunEnd and starts the next program, in this
// process when it is one of the executable's own.
#include "platform/base/ascii_case.h"
#include "platform/core/program_search.h"
#include "platform/core/runtime_state.h"

namespace orrery {

Text Runtime::command_line() const {
  const Text& text = state_->command_text;
  std::size_t begin = 0;
  while (begin < text.size() && text[begin] == ' ') ++begin;
  return ascii_upper(std::string_view(text).substr(begin));
}

void Runtime::start_program(const Text& name) {
  state_->backend->log_event("start_program " + name);
  throw RunEnd{EndReason::started, name, 0};
}

void Runtime::end_program() { throw RunEnd{EndReason::program, {}, 0}; }

bool Runtime::program_exists(const Text& name) const {
  if (state_->registered_program && state_->registered_program(name)) return true;
  return find_program(name, state_->settings.menu).has_value();
}

}  // namespace orrery
