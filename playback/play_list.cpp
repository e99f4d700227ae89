// The select action and the play list run. "kelotemp.bat" is either closed
// (no stream) or open for writing (State::batch);
// the first file choice after start, Play or Replay opens it afresh with
// "@echo off", every choice appends one line, and a run closes it first.
#include "playback/play_list.h"

#include <cassert>

#include "menu/input.h"
#include "playback/playback.h"
#include "playback/trust.h"
#include "screen/header.h"
#include "screen/notice.h"

namespace soundmenu {

namespace {

constexpr std::string_view kNeedsQuotes = " <>|&%^";

void appendPlayListLine(Context& ctx, int entry) {
  State& s = ctx.state;
  if (s.batch == nullptr) {
    s.batch = ctx.platform.openWrite(kBatchName);
    s.batch->writeLine("@echo off");
  }
  s.batch->writeLine(playListLine(s.playerCommand, s.playListName(entry)));
}

// The play list stays unrun: the bottom row says so and the menu comes back
// as it was, on Play or Replay.
Step playListRefused(Context& ctx) {
  writeNotice(ctx.screen(), "soundmenu: kelotemp.bat was not run");
  ctx.state.announce = true;
  return Step::Redraw;
}

}  // namespace

std::string playListLine(std::string_view playerCommand, std::string_view entry) {
  std::string line(playerCommand);
  line += ' ';
  const bool quoted = entry.find_first_of(kNeedsQuotes) != std::string_view::npos;
  if (quoted) line += '"';
  line += entry;
  if (quoted) line += '"';
  line += " > nul";
  return line;
}

Step selectAction(Context& ctx) {
  State& s = ctx.state;
  s.lastSelected = s.cursor;
  s.typeAheadCount = 0;
  switch (s.cursor) {
    case kExitEntry: return Step::Exit;
    // Play and Replay run alike (see playListRun).
    case kPlayEntry:
    case kReplayEntry: return Step::PlayListRun;
    default: break;
  }
  // A blank entry below the last file names no file to play.
  if (s.cursor > s.entryCount) return Step::Redraw;
  appendPlayListLine(ctx, s.cursor);
  s.cursor = kPlayEntry;
  return Step::Redraw;
}

Step failedChoice(Context& ctx, const OperationFailed& failure) {
  State& s = ctx.state;
  writeNotice(ctx.screen(), std::string("soundmenu: ") + failure.what());
  s.cursorEntryAfterLoad = s.entry(s.lastSelected);
  s.announce = true;
  return Step::Reload;
}

Step playListRun(Context& ctx) {
  State& s = ctx.state;
  // Play closes the file; Replay closes it too when files were chosen since
  // the last run, so that every chosen line is in it when it runs and the
  // next choice starts a new play list instead of opening it a second time.
  s.batch.reset();
  if (!playListMayRun(ctx)) return playListRefused(ctx);
  ctx.screen().clear();
  ctx.platform.runCommandLine(kBatchName);
  s.cursor = kExitEntry;
  calibrateJoystick(ctx);
  s.buttonEvent = ButtonEvent::None;
  s.armTrapsAtHandOver = true;
  drawHeader(ctx.screen(), s.colours, HeaderForm::AfterPlaying);
  s.typeAheadCount = 0;
  return Step::Redraw;
}

}  // namespace soundmenu
