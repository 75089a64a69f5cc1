// Commands in a web page: a page cannot start a process, so a printer job
// for "|command" is refused with the reason, as a command that cannot start
// would be, and the program goes on as it does then.
#include "platform/core/command_runner.h"
#include "platform/base/failure.h"
#include "platform/base/words.h"

namespace orrery {

CommandRun run_with_input(const std::vector<std::string>& words, const std::string& text, double timeout_ms,
                          const WaitInterrupt& interrupt) {
  (void)text;
  (void)timeout_ms;
  (void)interrupt;
  throw PrinterFailure("printer job not delivered: a web page cannot run the printer command '" + join_with_blanks(words) +
                       "'; leave ORRERY_PRINTER unset to print to lpt1.txt");
}

}  // namespace orrery
