// The program loop: runs step after step from start-up to the end, and
// routes every failed operation to the armed recovery point.
#pragma once

#include "core/state.h"

namespace soundmenu {

// Runs one whole program on `platform`; returns the exit status (0 after
// Exit, 255 after a failure that no recovery point takes).
int runProgram(Platform& platform, std::string commandLine);

// Runs steps from `first` until Ended; used by runProgram and by tests that
// start from a prepared state.
void runSteps(Context& ctx, Step first);

// One step, by its name.
Step runStep(Context& ctx, Step step);

// Where control continues after `failure` in step `failed`, as the armed
// recovery point says; Ended (with the report written and exit status 255)
// when none is armed.
Step routeFailure(Context& ctx, const OperationFailed& failure, Step failed = Step::Ended);

}  // namespace soundmenu
