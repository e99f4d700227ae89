// The redraw: the menu rows, the cursor entry marked quietly or announced,
// the pacing pause, and the hand-over to the input loop.
#include "menu/window.h"

#include <cassert>
#include <string>

#include "menu/input.h"
#include "platform/frame_times.h"
#include "screen/header.h"

namespace soundmenu {

namespace {

constexpr float kPause = kPacingPauseMs / 1000.0f;
constexpr float kSecondsPerDay = 86400.0f;
constexpr float kClockStep = 0.01f;  // the clock reads in hundredths
// The blanks before the name that an announcement writes with it.
constexpr int kFieldColumn = kNameColumn - 2;

Frame frameOf(const State& s, std::string_view name) {
  return Frame{kFirstMenuRow, kLastMenuRow, s.cursor,
               FrameEntry{kFirstMenuRow, kFieldColumn, kNameColumn,
                          std::string(name), s.announce}};
}

void markQuietly(Screen& screen, std::string_view name) {
  screen.placeCursor(kFirstMenuRow, kNameColumn);
  screen.writeScreen(name);
  screen.placeCursor(kFirstMenuRow, kFieldColumn, true);
  screen.writeScreen("  ");
}

// The console write is what a screen reader hears; the screen path then
// shows the same name in the highlight colour.
void markAnnounced(Screen& screen, const Colours& colours,
                   std::string_view name) {
  screen.placeCursor(kFirstMenuRow, kFieldColumn);
  screen.writeScreen("> ");
  screen.placeCursor(kFirstMenuRow, kFieldColumn);
  screen.writeConsole("  " + std::string(name));
  setHighlightColour(screen, colours);
  screen.placeCursor(kFirstMenuRow, kNameColumn);
  screen.writeScreen(name);
  setNormalColour(screen, colours);
  screen.placeCursor(kFirstMenuRow, kNameColumn, true);
}

// A reading below the starting one means the clock passed midnight; it
// counts on from there, so the pause still ends 0.3 seconds after it began.
float sinceStart(float start, float reading) {
  return reading < start ? reading + kSecondsPerDay : reading;
}

// Sleeps to the first reading above the deadline, one step of the clock
// past it, waking early only for what must be served meanwhile.
void pacingPause(Context& ctx) {
  Platform& p = ctx.platform;
  const float start = p.clock();
  const float deadline = start + kPause;
  for (;;) {
    serveButtonPresses(ctx);
    const float reading = sinceStart(start, p.clock());
    if (reading > deadline) return;
    p.pauseFor(deadline - reading + kClockStep);
  }
}

// A press served since the traps were last armed (or a load, Play or
// Replay) has its traps turned on again; its action is not carried out.
Step handOver(State& s) {
  if (s.buttonEvent != ButtonEvent::None || s.armTrapsAtHandOver) {
    s.buttonEvent = ButtonEvent::None;
    s.armTrapsAtHandOver = false;
    return Step::InputLoopArming;
  }
  s.announce = true;
  return Step::InputLoop;
}

}  // namespace

Step redraw(Context& ctx, DrawnRows& drawn) {
  State& s = ctx.state;
  Screen& screen = ctx.screen();
  const std::string_view name = shownName(s.entry(s.cursor));
  ctx.platform.beginFrame(frameOf(s, name));
  drawMenuRows(screen, drawn, s);
  if (s.announce)
    markAnnounced(screen, s.colours, name);
  else
    markQuietly(screen, name);
  rememberMenuRows(screen, drawn);
  pacingPause(ctx);
  return handOver(s);
}

}  // namespace soundmenu
