// The traps of joystick buttons 1 and 2: while a trap is on, the button is
// sampled at every tick of an 18.2 Hz clock and a press found there is held
// until it is served. Turning a trap on forgets a press held from before; a
// button still down then is caught at the next tick. Pure: the caller
// passes the button changes and the time (seconds, any monotonic origin).
#pragma once

#include <optional>

namespace soundmenu {

class ButtonTraps {
 public:
  static constexpr double kTick = 1.0 / 18.2;

  void setTrap(int button, bool on, double now);
  void buttonChanged(int button, bool down, double now);
  // Bit 0 button 1, bit 1 button 2: presses caught up to `now` whose trap is
  // on; taking them marks them served.
  unsigned takeCaught(double now);
  // When the next tick that could catch a press comes (a trap on and its
  // button down, or a press made since the last tick); nullopt when no tick
  // can matter, so the caller may sleep until the next device event.
  std::optional<double> nextSampleTime(double now) const;
  bool trapOn(int button) const;
};

}  // namespace soundmenu
