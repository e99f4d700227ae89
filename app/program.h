// The program loop: runs step after step from start-up to the end, and
// routes every failed operation to the armed recovery point.
#pragma once

#include "core/state.h"
#include "menu/window_rows.h"

namespace soundmenu {

// Runs one whole program on `platform`; returns the exit status (0 after
// Exit, 255 after a failure that no recovery point takes).
int runProgram(Platform& platform, std::string commandLine);

// The steps of one run over `ctx`, with what the layers above the shared
// model keep from one step to the next for as long as the run lasts: the
// rows the menu window drew last. runProgram makes one; tests that start
// from a prepared state make their own, one for as long as they redraw.
class StepLoop {
 public:
  explicit StepLoop(Context& ctx) : ctx_(ctx) {}

  // One step, by its name; a failed operation leaves it as OperationFailed.
  Step runStep(Step step);

  // Runs steps from `first` until Ended, routing each failed operation.
  void runSteps(Step first);

 private:
  Context& ctx_;
  DrawnRows drawnRows_;
};

// Where control continues after `failure` in step `failed`, as the armed
// recovery point says; Ended (with the report written and exit status 255)
// when none is armed.
Step routeFailure(Context& ctx, const OperationFailed& failure, Step failed = Step::Ended);

}  // namespace soundmenu
