// The time of day on this machine's own clock, for the back ends that run in
// real time.
#pragma once

namespace orrery {

// Seconds past local midnight, with the fraction of a second the system
// clock gives.
double seconds_past_midnight();

}  // namespace orrery
