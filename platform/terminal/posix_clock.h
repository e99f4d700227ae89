// The clocks of the terminal backend: a monotonic one for every wait and
// timing of its own (key timeouts, button ticks, the frame's parts), and
// the local time of day that the program reads.
#pragma once

namespace soundmenu::posix {

// Seconds and milliseconds of the monotonic clock, from any origin.
double monotonicSeconds();
long monotonicMs();

// The local time of day in seconds since midnight, in hundredths.
float secondsSinceMidnight();

}  // namespace soundmenu::posix
