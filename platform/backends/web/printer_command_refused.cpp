// The printer command in a web page: a page cannot start a process, so a
// job for "|command" is refused with the reason, as a command that cannot
// start would be, and the program goes on as it does then.
#include "platform/core/printer.h"

namespace orrery {

void deliver_to_command(const std::string& command, const std::string& text, double timeout_ms) {
  (void)text;
  (void)timeout_ms;
  throw PrinterFailure("printer job not delivered: a web page cannot run the printer command '" + command +
                       "'; leave ORRERY_PRINTER unset to print to lpt1.txt");
}

}  // namespace orrery
