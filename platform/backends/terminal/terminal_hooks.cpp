// The exit and terminate hooks of the terminal back end.
#include "platform/backends/terminal/terminal_hooks.h"

#include <cstdlib>
#include <exception>
#include <utility>

namespace orrery {
namespace {

std::function<void()>& last_resort() {
  static std::function<void()> restore;
  return restore;
}

std::terminate_handler previous_terminate = nullptr;

void restore_at_exit() {
  // Taken out first: the restore clears what is set.
  const std::function<void()> restore = std::exchange(last_resort(), {});
  if (restore) restore();
}

[[noreturn]] void restore_and_terminate() {
  restore_at_exit();
  if (previous_terminate != nullptr) previous_terminate();
  std::abort();
}

}  // namespace

void set_last_resort_restore(std::function<void()> restore) {
  static bool hooks_set = false;
  if (!hooks_set) {
    std::atexit(restore_at_exit);
    previous_terminate = std::set_terminate(restore_and_terminate);
    hooks_set = true;
  }
  last_resort() = std::move(restore);
}

}  // namespace orrery
