// The button traps of a backend whose joystick is read when asked (a device
// the backend pumps, with its ButtonTraps): each turn of a trap and each
// take of the caught presses first takes in what the joystick has given up
// to the same moment, so the traps are told every change before it.
// `Joystick` has pump(double now) and traps(); `now` is in seconds on the
// backend's monotonic clock.
#pragma once

namespace soundmenu {

template <class Joystick>
void setTrapAt(Joystick& joystick, int button, bool on, double now) {
  joystick.pump(now);
  joystick.traps().setTrap(button, on, now);
}

template <class Joystick>
unsigned takeCaughtPressesAt(Joystick& joystick, double now) {
  joystick.pump(now);
  return joystick.traps().takeCaught(now);
}

}  // namespace soundmenu
