/*
 * Works out from button changes and times what sampling at every tick would have found, without
 * running at each tick. A button's state is constant between changes, so one comparison of tick
 * indexes settles any number of ticks.
 */
#include "platform/button_traps.h"

#include <algorithm>
#include <cassert>

#include "platform/rounding.h"

namespace soundmenu {

namespace {

// A time within this fraction of a tick of it counts as at the tick, so
// that times computed as k * kTick land on tick k despite rounding.
constexpr double kTickSlack = 1e-6;

long long tickAtOrBefore(double t) {
  return floorToWhole(t / ButtonTraps::kTick + kTickSlack);
}

// Strictly before `t`: a change at tick 5 gives 4, so tick 5 already sees the new state; one at
// 5.4 ticks gives 5.
long long tickBefore(double t) {
  return ceilToWhole(t / ButtonTraps::kTick - kTickSlack) - 1;
}

}  // namespace

ButtonTraps::Button& ButtonTraps::at(int button) {
  assert((button == 1 || button == 2) && "joystick buttons are 1 and 2");
  return buttons_[button - 1];
}

const ButtonTraps::Button& ButtonTraps::at(int button) const {
  assert((button == 1 || button == 2) && "joystick buttons are 1 and 2");
  return buttons_[button - 1];
}

bool ButtonTraps::catchesThrough(const Button& b, long long last) {
  return b.trapOn && (b.held || (b.down && last > b.lookedAt));
}

// Never moves lookedAt back. The catch is worked out first, because it compares `last` with the
// old lookedAt.
void ButtonTraps::sampleThrough(Button& b, long long last) {
  if (!b.trapOn || last <= b.lookedAt) return;
  b.held = catchesThrough(b, last);
  b.lookedAt = last;
}

void ButtonTraps::setTrap(int button, bool on, double now) {
  Button& b = at(button);
  b.trapOn = on;
  b.held = false;
  b.lookedAt = tickAtOrBefore(now);
}

void ButtonTraps::buttonChanged(int button, bool down, double now) {
  Button& b = at(button);
  // Must precede the new state: pressed at 5.2 ticks and released at 6.3, the release settles tick
  // 6 as down and holds the press.
  sampleThrough(b, tickBefore(now));
  b.down = down;
}

unsigned ButtonTraps::takeCaught(double now) {
  const unsigned presses = caught(now);
  for (Button& b : buttons_) {
    sampleThrough(b, tickAtOrBefore(now));
    // Only the held press is cleared, so a button kept down is caught again at the next tick.
    b.held = false;
  }
  return presses;
}

unsigned ButtonTraps::caught(double now) const {
  const long long last = tickAtOrBefore(now);
  unsigned presses = 0;
  for (int i = 0; i < 2; ++i)
    if (catchesThrough(buttons_[i], last)) presses |= 1u << i;
  return presses;
}

std::optional<double> ButtonTraps::nextSampleTime(double now) const {
  if (caught(now) != 0) return now;
  const long long last = tickAtOrBefore(now);
  // A button that is up needs no wake-up, since only buttonChanged can put it down.
  for (const Button& b : buttons_)
    if (b.trapOn && b.down)
      return static_cast<double>(std::max(last, b.lookedAt) + 1) * kTick;
  return std::nullopt;
}

bool ButtonTraps::trapOn(int button) const { return at(button).trapOn; }

bool ButtonTraps::buttonDown(int button) const { return at(button).down; }

}  // namespace soundmenu
