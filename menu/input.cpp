// The input loop: each pass reads the keyboard without waiting and both
// joystick axes, serves caught button presses, and acts on the first thing
// that calls for it (button event, deflection beyond a threshold, key). A
// button event stays set, with both traps off, until the redraw's hand-over
// clears it and turns the traps on again.
#include "menu/input.h"

#include <optional>
#include <string>

#include "menu/key_dispatch.h"
#include "menu/navigation.h"
#include "platform/rounding.h"

namespace soundmenu {

namespace {

struct Readings {
  std::string key;
  int x = 0;
  int y = 0;
};

Readings readInputs(Platform& platform) {
  Readings r;
  r.key = platform.readKey();
  r.x = platform.readAxis(0);
  r.y = platform.readAxis(1);
  return r;
}

void buttonRoutine(Context& ctx, ButtonEvent event) {
  ctx.platform.setTrap(1, false);
  ctx.platform.setTrap(2, false);
  ctx.state.buttonEvent = event;
}

int lowThreshold(int rest) {
  return static_cast<int>(floorToWhole(rest - rest / 4.0));
}

int highThreshold(int rest) {
  return static_cast<int>(floorToWhole(rest / 4.0 + rest));
}

// The action a pass calls for; nothing when the key string is empty and the
// joystick rests. A key read in a pass that acts on the joystick is dropped.
std::optional<Step> actOn(Context& ctx, const Readings& r) {
  State& s = ctx.state;
  const JoystickThresholds& t = s.thresholds;
  if (s.buttonEvent == ButtonEvent::Button1) return Step::Select;
  if (s.buttonEvent == ButtonEvent::Button2) {
    // Unlike go to top, the type-ahead count is kept.
    s.cursor = kExitEntry;
    return Step::Redraw;
  }
  // The horizontal tests come first, so a diagonal acts as its horizontal part.
  if (r.x < t.xLow) return groupBack(ctx);
  if (r.x > t.xHigh) return groupForward(ctx);
  if (r.y < t.yLow) return lineUp(ctx);
  if (r.y > t.yHigh) return lineDown(ctx);
  if (r.key.empty()) return std::nullopt;
  return dispatchKey(ctx, r.key);
}

}  // namespace

Step inputLoop(Context& ctx, bool armTraps) {
  if (armTraps) armButtonTraps(ctx);
  for (;;) {
    // Calibrated on its first state, before its first reading.
    calibrateArrivedJoystick(ctx);
    const Readings readings = readInputs(ctx.platform);
    serveButtonPresses(ctx);
    if (const std::optional<Step> next = actOn(ctx, readings)) return *next;
    ctx.platform.waitForInput();
  }
}

void calibrateJoystick(Context& ctx) {
  const int x0 = ctx.platform.readAxis(0);
  const int y0 = ctx.platform.readAxis(1);
  ctx.platform.joystickRestsAt(x0, y0);
  ctx.state.thresholds = {lowThreshold(x0), highThreshold(x0), lowThreshold(y0),
                          highThreshold(y0)};
}

void calibrateArrivedJoystick(Context& ctx) {
  if (ctx.platform.takeJoystickArrival()) calibrateJoystick(ctx);
}

void serveButtonPresses(Context& ctx) {
  const unsigned presses = ctx.platform.takeCaughtPresses();
  // Button 1 wins when both were caught at the same tick.
  if ((presses & 1u) != 0) {
    buttonRoutine(ctx, ButtonEvent::Button1);
  } else if ((presses & 2u) != 0) {
    buttonRoutine(ctx, ButtonEvent::Button2);
  }
}

void armButtonTraps(Context& ctx) {
  ctx.platform.setTrap(1, true);
  ctx.platform.setTrap(2, true);
}

}  // namespace soundmenu
