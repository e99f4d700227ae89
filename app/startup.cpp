#include "app/startup.h"

#include "filelist/file_list.h"
#include "menu/input.h"
#include "playback/playback.h"
#include "playback/trust.h"
#include "screen/header.h"
#include "text/ascii.h"

namespace soundmenu {

std::string commandLineText(std::string_view tail) {
  std::size_t i = 0;
  while (i < tail.size() && tail[i] == ' ') ++i;
  std::size_t end = i;
  while (end < tail.size() && tail[end] != '\r' && tail[end] != '\0') ++end;
  return upperAscii(tail.substr(i, end - i));
}

Step startUp(Context& ctx) {
  State& s = ctx.state;
  Screen& screen = ctx.screen();
  s.commandLine = commandLineText(s.commandLine);
  ctx.platform.runCommandLine("cls");
  s.colours = coloursFromAttribute(screen.attributeAt(1, 1));
  setNormalColour(screen, s.colours);
  screen.clear();
  screen.selectTextMode();
  setNormalColour(screen, s.colours);
  ctx.platform.openConsole();
  s.armed = RecoveryPoint::PlayerChoice;
  readPlayerChoice(ctx);
  // A player the user does not accept is as good as none: the player
  // choice recovery point leads to the set-up.
  if (!playerCommandMayRun(ctx))
    throw OperationFailed("tarnevol.cfg names a player that was not accepted");
  return Step::SecondStage;
}

Step secondStage(Context& ctx) {
  State& s = ctx.state;
  calibrateJoystick(ctx);
  // The button routines are the program's own (serveButtonPresses); both
  // traps stay off until the first redraw's hand-over.
  s.announce = true;
  drawHeader(ctx.screen(), s.colours, HeaderForm::StartUp);
  s.armed = RecoveryPoint::FileList;
  // A missing file list throws here and the recovery point rebuilds it.
  ctx.platform.openRead(kFileListName).reset();
  return s.commandLine.empty() ? Step::Load : Step::Rebuild;
}

Step exitAction(Context& ctx) {
  State& s = ctx.state;
  ctx.screen().clear();
  s.batch.reset();
  ctx.platform.closeConsole();
  s.exitStatus = 0;
  return Step::Ended;
}

}  // namespace soundmenu
