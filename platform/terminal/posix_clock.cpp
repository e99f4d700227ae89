/*
 * Each function takes one clock_gettime() reading and converts it to the unit its callers use.
 */
#include "platform/terminal/posix_clock.h"

#include <ctime>

namespace soundmenu::posix {

namespace {

timespec now(clockid_t clock) {
  timespec ts{};
  clock_gettime(clock, &ts);
  return ts;
}

}  // namespace

double monotonicSeconds() {
  const timespec ts = now(CLOCK_MONOTONIC);
  return static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9;
}

long monotonicMs() {
  const timespec ts = now(CLOCK_MONOTONIC);
  return static_cast<long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

float secondsSinceMidnight() {
  const timespec ts = now(CLOCK_REALTIME);
  tm local{};
  localtime_r(&ts.tv_sec, &local);
  // Integer division cuts to whole hundredths: 12:00:00.129 becomes 4320012, returned as about
  // 43200.12.
  const long hundredths =
      (local.tm_hour * 3600L + local.tm_min * 60L + local.tm_sec) * 100L +
      ts.tv_nsec / 10'000'000;
  return static_cast<float>(hundredths / 100.0);
}

}  // namespace soundmenu::posix
