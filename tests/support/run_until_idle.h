// Runs the program's steps on a virtual platform until its script ends.
#pragma once

#include "app/program.h"
#include "platform/virtual/virtual_platform.h"

namespace soundmenu::testing {

// Runs `loop` from `first` until the program ends or waits with the script
// empty. Returns true when it ended (Exit or a failure), false when the
// script ran out.
inline bool runUntilIdle(StepLoop& loop, Step first) {
  try {
    loop.runSteps(first);
    return true;
  } catch (const ScriptEnded&) {
    return false;
  }
}

}  // namespace soundmenu::testing
