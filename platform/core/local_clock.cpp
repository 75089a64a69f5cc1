/*
 * Turns one reading of the system clock into local time of day, so whole seconds and fraction
 * agree.
 */
#include "platform/core/local_clock.h"

#include <ctime>

namespace orrery {

double seconds_past_midnight() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm local{};
  localtime_r(&now.tv_sec, &local);
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace orrery
