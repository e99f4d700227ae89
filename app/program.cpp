#include "app/program.h"

#include "app/startup.h"
#include "filelist/file_list.h"
#include "menu/input.h"
#include "menu/window.h"
#include "playback/playback.h"

namespace soundmenu {

Step StepLoop::runStep(Step step) {
  Context& ctx = ctx_;
  switch (step) {
    case Step::StartUp: return startUp(ctx);
    case Step::PlayerSetup: return playerSetup(ctx);
    case Step::InformationText: return informationText(ctx);
    case Step::SecondStage: return secondStage(ctx);
    case Step::Rebuild: return rebuildFileList(ctx);
    case Step::Load: return loadMenuList(ctx);
    case Step::Reload: return reloadMenuList(ctx);
    case Step::Redraw: return redraw(ctx, drawnRows_);
    case Step::InputLoopArming: return inputLoop(ctx, true);
    case Step::InputLoop: return inputLoop(ctx, false);
    case Step::Select: return selectAction(ctx);
    case Step::PlayListRun: return playListRun(ctx);
    case Step::Exit: return exitAction(ctx);
    case Step::Ended: break;
  }
  return Step::Ended;
}

namespace {

// The first failure, which the file list recovery point took, and then the
// one that ended the program, when they differ: a full disk shows as the
// play list line that did not fit, not only as the empty list after it.
std::string failureReport(const State& s, const OperationFailed& failure) {
  const std::string last = failure.what();
  if (s.recoveredFailure.empty() || s.recoveredFailure == last) return "soundmenu: " + last;
  return "soundmenu: " + s.recoveredFailure + "\nsoundmenu: then: " + last;
}

Step endWithFailure(Context& ctx, const OperationFailed& failure) {
  Platform& p = ctx.platform;
  p.reportFailure(failureReport(ctx.state, failure));
  // Closing keeps every play list line written so far in the file.
  ctx.state.batch.reset();
  if (p.consoleIsInteractive()) {
    // The program is ending: no button routine is to run, and a press or a
    // joystick plugged in must not wake the wait for the key again and again.
    p.setTrap(1, false);
    p.setTrap(2, false);
    ctx.screen().clearRestOfRow();
    ctx.screen().writeConsole("Press any key", false);
    while (p.readKey().empty()) {
      calibrateArrivedJoystick(ctx);
      p.waitForInput();
    }
  }
  ctx.state.exitStatus = 255;
  return Step::Ended;
}

}  // namespace

Step routeFailure(Context& ctx, const OperationFailed& failure, Step failed) {
  State& s = ctx.state;
  const RecoveryPoint taken = s.armed;
  switch (taken) {
    case RecoveryPoint::PlayerChoice:
      s.armed = RecoveryPoint::None;
      return Step::PlayerSetup;
    case RecoveryPoint::InformationText:
      // Stays armed until the file list recovery point replaces it.
      ctx.screen().clear();
      return Step::SecondStage;
    case RecoveryPoint::FileList:
      // In the second stage and the reload it is armed only for the
      // presence check, whose failure is no fault of its own.
      if (failed != Step::SecondStage && failed != Step::Reload)
        s.recoveredFailure = failure.what();
      s.armed = RecoveryPoint::None;
      // A choice that could not be written is said, and leaves the file
      // list as it is: it may be one made by hand.
      if (failed == Step::Select) return failedChoice(ctx, failure);
      return Step::Rebuild;
    case RecoveryPoint::None:
      break;
  }
  return endWithFailure(ctx, failure);
}

void StepLoop::runSteps(Step first) {
  Step step = first;
  while (step != Step::Ended) {
    try {
      step = runStep(step);
    } catch (const OperationFailed& failure) {
      step = routeFailure(ctx_, failure, step);
    }
  }
}

int runProgram(Platform& platform, std::string commandLine) {
  Context ctx{platform, State{}};
  ctx.state.commandLine = std::move(commandLine);
  StepLoop(ctx).runSteps(Step::StartUp);
  return ctx.state.exitStatus;
}

}  // namespace soundmenu
