// A long run of the menu on the virtual platform: seeded random key strings,
// pastes of thousands of keys into a keyboard buffer of 16, and joystick
// events (axis deflections, button holds of any length, the joystick pulled
// out while pushed and plugged in again resting elsewhere), one action at a
// time through runStep, with the program's invariants checked after every
// action. The same soak serves the sanitizer test and the small
// executable that valgrind watches.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace soundmenu::soak {

struct SoakReport {
  long actions = 0;      // actions checked
  long choices = 0;      // files put on the play list
  long runs = 0;         // Play and Replay
  long exits = 0;        // Exit, each followed by a fresh start
  long pastes = 0;       // floods of keys into the keyboard buffer of 16
  long droppedKeys = 0;  // keys of them the full buffer dropped
  long unplugs = 0;      // the joystick pulled out while pushed
  std::string failure;   // the first broken invariant; empty when none
};

// Called before each action with the number of actions so far.
using ActionProbe = std::function<void(long actions)>;

// Runs `actions` actions over a menu of `nameCount` file names (0 to 4438).
SoakReport runSoak(int nameCount, long actions, std::uint32_t seed,
                   const ActionProbe& probe = {});

}  // namespace soundmenu::soak
