// The traps of joystick buttons 1 and 2: while a trap is on, the button is
// sampled at every tick of an 18.2 Hz clock and a press found there is held
// until it is served. Turning a trap on forgets a press held from before; a
// button still down then is caught at the next tick. Pure: the caller
// passes the button changes and the time (seconds, any monotonic origin).
//
// Ticks fall at whole multiples of kTick from the caller's time origin and
// are counted by index. Each button keeps its current state (down or up),
// whether a press is held, and the last tick already looked at; a change of
// state first settles the ticks before it with the old state, so a press and
// release that both fall between two ticks are never seen.
#pragma once

#include <optional>

#include "platform/times.h"

namespace soundmenu {

class ButtonTraps {
 public:
  static constexpr double kTick = kClockTickSeconds;

  /// Turns the trap of `button` (1 or 2) on or off at `now`. Turning it on
  /// forgets a held press; ticks up to and including `now` are not looked at.
  void setTrap(int button, bool on, double now);
  /// The button went down or up at `now` (times in order, as events arrive).
  void buttonChanged(int button, bool down, double now);
  /// Bit 0 button 1, bit 1 button 2: presses caught up to `now` whose trap
  /// is on; taking them marks them served.
  unsigned takeCaught(double now);
  /// What takeCaught(now) would give, without serving anything.
  unsigned caught(double now) const;
  /// When the caller should next look at the traps: `now` when a caught
  /// press waits to be served; else the first tick after `now` while a trap
  /// is on and its button down; nullopt when no tick can matter, so the
  /// caller may sleep until the next device event.
  std::optional<double> nextSampleTime(double now) const;
  bool trapOn(int button) const;
  bool buttonDown(int button) const;

 private:
  struct Button {
    bool trapOn = false;
    bool down = false;
    bool held = false;         // a press caught and not yet served
    long long lookedAt = 0;    // index of the last tick already sampled
  };

  Button& at(int button);
  const Button& at(int button) const;
  // Whether sampling `b` through tick `last` finds a press.
  static bool catchesThrough(const Button& b, long long last);
  static void sampleThrough(Button& b, long long last);

  Button buttons_[2];
};

}  // namespace soundmenu
