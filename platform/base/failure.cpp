// The names of the ways a run ends, as the event log writes them.
#include "platform/base/failure.h"

namespace orrery {

const char* end_reason_name(EndReason reason) {
  switch (reason) {
    case EndReason::keys:
      return "keys";
    case EndReason::time:
      return "time";
    case EndReason::started:
      return "started";
    case EndReason::program:
      return "program";
    case EndReason::error:
      return "error";
    case EndReason::limit:
      return "limit";
    case EndReason::signal:
      return "signal";
  }
  return "unknown";
}

}  // namespace orrery
