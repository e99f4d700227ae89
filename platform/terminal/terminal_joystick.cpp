/*
 * Puts the monotonic clock behind the joystick device, so that pumping, traps and sample times
 * share one time base.
 */
#include "platform/terminal/terminal_joystick.h"

#include <algorithm>

#include "platform/rounding.h"
#include "platform/trap_forwarding.h"
#include "platform/terminal/posix_clock.h"

namespace soundmenu {

void TerminalJoystick::pump() { device_.pump(posix::monotonicSeconds()); }

int TerminalJoystick::axis(int index) {
  pump();
  return device_.axis(index);
}

bool TerminalJoystick::takeArrival() {
  pump();
  return device_.takeArrival();
}

void TerminalJoystick::setTrap(int button, bool on) {
  setTrapAt(device_, button, on, posix::monotonicSeconds());
}

unsigned TerminalJoystick::takeCaughtPresses() {
  return takeCaughtPressesAt(device_, posix::monotonicSeconds());
}

bool TerminalJoystick::trapsWatch() const {
  const ButtonTraps& traps = device_.traps();
  return traps.trapOn(1) || traps.trapOn(2);
}

long TerminalJoystick::msUntilSample() const {
  const double now = posix::monotonicSeconds();
  const auto sample = device_.traps().nextSampleTime(now);
  if (!sample) return -1;
  // Rounded up so that a wait does not end before the sample is due: 12.3 ms gives 13. A time
  // already past gives 0.
  return std::max(0l, static_cast<long>(ceilToWhole((*sample - now) * 1000)));
}

void TerminalJoystick::markPresses() {
  pump();
  pressesAtMark_ = device_.presses();
}

bool TerminalJoystick::pressedSinceMark() {
  const double t = posix::monotonicSeconds();
  device_.pump(t);
  // Presses are compared by count, so one pressed and released between two calls still shows. The
  // mark stays put, so later calls keep returning true until markPresses() moves it.
  if (device_.presses() == pressesAtMark_) return false;
  device_.forgetHeldButtons(t);
  return true;
}

}  // namespace soundmenu
