/*
 * Drives the menu's input loop with a scripted clock, joystick, buttons and keys. Loop holds the
 * virtual platform, the context and a menu with the cursor on 7; a test sets the axes, holds a
 * button or pushes a key, calls run() and checks the step handed on and the state left behind. The
 * thresholds come from calibrateJoystick, so a joystick test calibrates at rest before it deflects
 * an axis. Button presses are caught only while the traps are on, which run(true) or
 * armButtonTraps brings about.
 */
#include "menu/input.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "platform/virtual/virtual_platform.h"
#include "tests/support/menu_fixture.h"

namespace soundmenu {
namespace {

using TrapChanges = std::vector<std::pair<int, bool>>;

// Entries 4 to 10; the cursor starts on 7 (bell), where each action that
// the joystick can start leads somewhere else.
struct Loop {
  // ctx is built on platform and s refers into ctx, so the three must be declared in this order.
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  State& s = ctx.state;

  Loop() {
    testing::setMenu(s, {"alpha.wav", "bass.wav", "beat.wav", "bell.wav",
                         "bin.wav", "mu.wav", "zz.wav"});
    s.cursor = 7;
    s.buttonEvent = ButtonEvent::None;
    s.armTrapsAtHandOver = false;
    s.announce = true;
  }

  // Calibrates with the given readings as the rest position: 100 on an axis gives the thresholds
  // 75 and 125. Later setAxis calls then count as deflections from it.
  void restAt(int x, int y) {
    platform.setAxis(0, x);
    platform.setAxis(1, y);
    calibrateJoystick(ctx);
  }

  // The step the loop hands on to; nothing when it waited with the script
  // empty, which shows that it blocked instead of spinning.
  std::optional<Step> run(bool armTraps = false) {
    try {
      return inputLoop(ctx, armTraps);
    } catch (const ScriptEnded&) {
      return std::nullopt;
    }
  }
};

// The thresholds are three quarters and five quarters of the resting reading, rounded down: 30
// gives 22.5 and 37.5, so 22 and 37. At rest 0 both are 0, and a reading of 0 passes neither.
TEST(Calibration, ThresholdsFromTheRestingReadings) {
  struct Row {
    int rest, low, high;
  };
  const Row rows[] = {
      {100, 75, 125},
      {30, 22, 37},
      {1, 0, 1},
      {0, 0, 0},  // no joystick
      {204, 153, 255},
      {255, 191, 318},  // above every reading
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.rest);
    Loop loop;
    loop.platform.setAxis(0, r.rest);
    loop.platform.setAxis(1, r.rest);
    calibrateJoystick(loop.ctx);
    const JoystickThresholds& t = loop.s.thresholds;
    EXPECT_EQ(t.xLow, r.low);
    EXPECT_EQ(t.xHigh, r.high);
    EXPECT_EQ(t.yLow, r.low);
    EXPECT_EQ(t.yHigh, r.high);
  }
}

TEST(Calibration, EachAxisHasItsOwnPair) {
  Loop loop;
  loop.platform.setAxis(0, 100);
  loop.platform.setAxis(1, 30);
  calibrateJoystick(loop.ctx);
  const JoystickThresholds& t = loop.s.thresholds;
  EXPECT_EQ((std::vector<int>{t.xLow, t.xHigh, t.yLow, t.yHigh}),
            (std::vector<int>{75, 125, 22, 37}));
}

// A joystick pulled out while pushed reads as at rest, and one plugged in
// after a calibration without it is calibrated at its first state: either
// way the menu does not move by itself and the key is served.
TEST(InputLoop, JoystickLostOrPluggedInLaterLeavesTheKeysInCharge) {
  struct Row {
    const char* what;
    int restX;             // at the last calibration
    int deviceX;           // what the device gives afterwards
    bool unplug, plugIn;
  };
  // Each device reading lies outside the old thresholds, so a loop that still went by them would
  // move the cursor: rest 128 gives 96 and 160, which 40 and 255 pass, and rest 0 gives 0 and 0,
  // which 128 passes.
  const Row rows[] = {
      {"unplugged while pushed right", 128, 255, true, false},
      {"plugged in after a start without one", 0, 128, false, true},
      {"back, resting elsewhere", 128, 40, true, true},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Loop loop;
    loop.restAt(r.restX, r.restX);
    loop.platform.setAxis(0, r.deviceX);
    loop.platform.setAxis(1, r.deviceX);
    if (r.unplug) loop.platform.unplugJoystick();
    if (r.plugIn) loop.platform.plugJoystick();
    loop.platform.pushKey(std::string(1, '\x1b'));  // Esc: to the top
    EXPECT_EQ(loop.run(), Step::Redraw);
    EXPECT_EQ(loop.s.cursor, kExitEntry) << "the key acted, not the joystick";
    EXPECT_EQ(loop.run(), std::nullopt) << "and the menu waits";
  }
}

TEST(InputLoop, JoystickThresholds) {
  // Entries 5 to 8 share the initial b, so from 7 a group jump back lands on alpha (4) and one
  // forward on mu (9), while up and down give 6 and 8. The cursor alone thus tells which move was
  // made.
  constexpr int kStays = 7, kGroupBack = 4, kGroupForward = 9, kUp = 6,
                kDown = 8;
  struct Row {
    const char* what;
    int x, y;
    std::optional<int> wantCursor;  // nothing: no action, the loop waits
  };
  // A reading has to pass a threshold, not just reach it: 75 waits, 74 acts. On a diagonal x is
  // served and y dropped; were both served at the upper left, the cursor would go on from 4 to 3.
  const Row rows[] = {
      {"at rest", 100, 100, std::nullopt},
      {"x at the low threshold", 75, 100, std::nullopt},
      {"x at the high threshold", 125, 100, std::nullopt},
      {"y at the low threshold", 100, 75, std::nullopt},
      {"y at the high threshold", 100, 125, std::nullopt},
      {"left", 74, 100, kGroupBack},
      {"right", 126, 100, kGroupForward},
      {"up", 100, 74, kUp},
      {"down", 100, 126, kDown},
      {"upper left: group back only", 0, 0, kGroupBack},
      {"lower right: group forward only", 255, 255, kGroupForward},
      {"upper right: group forward only", 255, 0, kGroupForward},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Loop loop;
    loop.restAt(100, 100);
    loop.platform.setAxis(0, r.x);
    loop.platform.setAxis(1, r.y);
    const std::optional<Step> next = loop.run();
    EXPECT_EQ(next.has_value(), r.wantCursor.has_value());
    if (next) {
      EXPECT_EQ(*next, Step::Redraw);
    }
    EXPECT_EQ(loop.s.cursor, r.wantCursor.value_or(kStays));
    EXPECT_TRUE(loop.s.announce);
  }
}

// Starts from false, where JoystickThresholds starts from true, so a deflection that set the flag
// either way would show in one of the two.
TEST(InputLoop, DeflectionLeavesTheAnnounceFlagAlone) {
  Loop loop;
  loop.restAt(100, 100);
  loop.s.announce = false;
  loop.platform.setAxis(1, 200);
  EXPECT_EQ(loop.run(), Step::Redraw);
  EXPECT_EQ(loop.s.cursor, 8);
  EXPECT_FALSE(loop.s.announce);
}

TEST(InputLoop, HeldDeflectionActsInEveryPass) {
  Loop loop;
  loop.restAt(100, 100);
  loop.platform.setAxis(1, 0);
  // Each run makes one move and returns, and the axis need not come back to rest between them. The
  // steps build on each other, hence the ASSERT.
  for (int want : {6, 5, 4}) {
    ASSERT_EQ(loop.run(), Step::Redraw);
    EXPECT_EQ(loop.s.cursor, want);
  }
}

TEST(InputLoop, WithoutAJoystickOnlyKeysAct) {
  Loop loop;
  loop.restAt(0, 0);
  EXPECT_EQ(loop.run(), std::nullopt);
  loop.platform.pushKey("m");
  EXPECT_EQ(loop.run(), Step::Redraw);
  EXPECT_EQ(loop.s.cursor, 9);
}

TEST(InputLoop, WaitsForALaterKey) {
  Loop loop;
  const double typedAt = loop.platform.now + 5;
  loop.platform.pushKey("z", typedAt);
  EXPECT_EQ(loop.run(), Step::Redraw);
  EXPECT_EQ(loop.s.cursor, 10);
  EXPECT_GE(loop.platform.now, typedAt);
}

TEST(InputLoop, KeyReadInAPassThatActsOtherwiseIsLost) {
  struct Row {
    const char* what;
    ButtonEvent buttonEvent;
    int y;
    Step want;
    int wantCursor;
  };
  // A z that was served would put the cursor on 10, and one left unread would come back from
  // readKey; neither happens, so the pass took the key and dropped it.
  const Row rows[] = {
      {"button 1", ButtonEvent::Button1, 100, Step::Select, 7},
      {"button 2", ButtonEvent::Button2, 100, Step::Redraw, 1},
      {"deflection", ButtonEvent::None, 0, Step::Redraw, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Loop loop;
    loop.restAt(100, 100);
    loop.s.buttonEvent = r.buttonEvent;
    loop.platform.setAxis(1, r.y);
    loop.platform.pushKey("z");
    EXPECT_EQ(loop.run(), r.want);
    EXPECT_EQ(loop.s.cursor, r.wantCursor);
    EXPECT_EQ(loop.s.typeAheadCount, 0);
    EXPECT_EQ(loop.platform.readKey(), "");
  }
}

TEST(InputLoop, ButtonEventsStaySetForTheRedraw) {
  Loop loop;
  loop.s.announce = false;
  loop.s.typeAheadCount = 1;
  loop.s.typeAhead = "b";
  loop.s.buttonEvent = ButtonEvent::Button1;
  EXPECT_EQ(loop.run(), Step::Select);  // on the cursor entry, as Enter
  EXPECT_EQ(loop.s.cursor, 7);
  EXPECT_FALSE(loop.s.announce);
  EXPECT_EQ(loop.s.buttonEvent, ButtonEvent::Button1);

  // Button 2 goes to Exit but leaves the type-ahead count at 1, where Esc clears it.
  loop.s.buttonEvent = ButtonEvent::Button2;
  EXPECT_EQ(loop.run(), Step::Redraw);
  EXPECT_EQ(loop.s.cursor, kExitEntry);
  EXPECT_EQ(loop.s.typeAheadCount, 1);
  EXPECT_EQ(loop.s.buttonEvent, ButtonEvent::Button2);
  EXPECT_TRUE(loop.platform.trapChanges.empty());
}

TEST(ButtonTraps, ArmingEntryTurnsButtonOneOnFirst) {
  Loop loop;
  loop.platform.pushKey("z");
  EXPECT_EQ(loop.run(true), Step::Redraw);
  EXPECT_EQ(loop.platform.trapChanges, (TrapChanges{{1, true}, {2, true}}));
}

TEST(ButtonTraps, CaughtPresses) {
  struct Row {
    const char* what;
    bool holdOne, holdTwo;
    Step want;
    ButtonEvent wantEvent;
  };
  const Row rows[] = {
      {"button 1 selects", true, false, Step::Select, ButtonEvent::Button1},
      {"button 2 goes to Exit", false, true, Step::Redraw, ButtonEvent::Button2},
      {"both at one tick: button 1 wins", true, true, Step::Select, ButtonEvent::Button1},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    Loop loop;
    VirtualPlatform& p = loop.platform;
    // Held down before the traps come on: caught at the next tick.
    if (r.holdOne) p.holdButton(1, p.now - 1, p.now + 10);
    if (r.holdTwo) p.holdButton(2, p.now - 1, p.now + 10);
    const double armedAt = p.now;
    EXPECT_EQ(loop.run(true), r.want);
    EXPECT_EQ(loop.s.buttonEvent, r.wantEvent);
    // The clock has moved: the press is caught at a tick after arming, not by arming itself.
    EXPECT_GT(p.now, armedAt);
    // The routine turns both traps off, button 1 first.
    EXPECT_EQ(p.trapChanges, (TrapChanges{{1, true}, {2, true}, {1, false},
                                          {2, false}}));
  }
}

TEST(ButtonTraps, PressWhileTrapsAreOffIsNeverServed) {
  Loop loop;
  VirtualPlatform& p = loop.platform;
  // Pressed and released before the clock moves on by 1 and the traps are armed, so nothing is
  // left to catch. The later key ends the run.
  p.holdButton(1, p.now + 0.1, p.now + 0.5);
  p.now += 1;
  p.pushKey("z", p.now + 1);
  EXPECT_EQ(loop.run(true), Step::Redraw);
  EXPECT_EQ(loop.s.buttonEvent, ButtonEvent::None);
  EXPECT_EQ(loop.s.cursor, 10);
}

TEST(ButtonTraps, PressDuringAWaitIsActedOnInTheNextPass) {
  Loop loop;
  VirtualPlatform& p = loop.platform;
  p.holdButton(2, p.now + 2, p.now + 2.5);
  // Due after the press: a loop that slept on to the key would end on entry 10 instead of Exit.
  p.pushKey("z", p.now + 3);
  loop.s.typeAheadCount = 1;
  loop.s.typeAhead = "b";
  EXPECT_EQ(loop.run(true), Step::Redraw);
  EXPECT_EQ(loop.s.buttonEvent, ButtonEvent::Button2);
  EXPECT_EQ(loop.s.cursor, kExitEntry);
  EXPECT_EQ(loop.s.typeAheadCount, 1);
}

TEST(ButtonTraps, ServedPressesOnlyWhileTheTrapsAreOn) {
  Loop loop;
  VirtualPlatform& p = loop.platform;
  armButtonTraps(loop.ctx);
  p.holdButton(1, p.now, p.now + 10);
  p.now += 0.2;  // a few ticks: caught
  serveButtonPresses(loop.ctx);
  EXPECT_EQ(loop.s.buttonEvent, ButtonEvent::Button1);
  // Both traps are off now: a further press of button 2 is not served.
  p.holdButton(2, p.now, p.now + 10);
  p.now += 0.2;
  // Cleared by hand, as the first call left its event set and the second must be shown to add
  // none.
  loop.s.buttonEvent = ButtonEvent::None;
  serveButtonPresses(loop.ctx);
  EXPECT_EQ(loop.s.buttonEvent, ButtonEvent::None);
}

}  // namespace
}  // namespace soundmenu
