// The input loop over keyboard, joystick axes and joystick buttons, the
// joystick calibration, the button routines and the key dispatch.
#pragma once

#include "core/state.h"

namespace soundmenu {

// Runs passes until one acts; returns the step after that action.
Step inputLoop(Context& ctx, bool armTraps);
void calibrateJoystick(Context& ctx);
// A joystick plugged in (or back) since the last calibration is calibrated
// on its first state. Every wait for the user takes the arrival, because the
// platform's wait returns at once while one is pending.
void calibrateArrivedJoystick(Context& ctx);
// A safe point: runs the button routine of any caught press.
void serveButtonPresses(Context& ctx);
// Turns the trap of button 1 on, then that of button 2.
void armButtonTraps(Context& ctx);

}  // namespace soundmenu
