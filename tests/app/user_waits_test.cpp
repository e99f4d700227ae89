// Every wait for a key blocks until the key comes, whatever else happens
// meanwhile: a joystick plugged in, or a button pressed with its trap on.
#include <gtest/gtest.h>

#include <functional>

#include "app/program.h"
#include "menu/key_input.h"
#include "playback/playback.h"
#include "tests/support/menu_fixture.h"
#include "tests/support/spin_guard.h"

namespace soundmenu {
namespace {

struct Wait {
  const char* what;
  // Returns nothing so that waits with different results fit one table; the Step from routeFailure
  // is dropped.
  std::function<void(Context&)> run;
};

const Wait kWaits[] = {
    {"the wait of the help screen and the search",
     [](Context& ctx) { waitForKey(ctx); }},
    {"the key wait of the set-up", [](Context& ctx) { keyWait(ctx); }},
    {"the failure report's key",
     [](Context& ctx) { routeFailure(ctx, OperationFailed("cannot read all.fls")); }},
};

TEST(UserWaits, AJoystickPluggedInIsCalibratedAndTheWaitBlocksUntilTheKey) {
  for (const Wait& w : kWaits) {
    SCOPED_TRACE(w.what);
    testing::SpinGuardPlatform p;
    p.interactive = true;
    Context ctx{p, State{}};
    testing::setMenu(ctx.state, {"song.wav"});
    // Unplugged first, so that plugging it in below counts as an arrival. The axes are set in
    // between, because calibration takes the position it finds.
    p.unplugJoystick();
    p.setAxis(0, 200);
    p.setAxis(1, 40);
    p.plugJoystick();
    // The key comes 5 later on the platform's own clock, so a wait that returned early would leave
    // `now` short of it.
    const double typedAt = p.now + 5;
    p.pushKey("k", typedAt);

    w.run(ctx);

    EXPECT_GE(p.now, typedAt) << "only the key ends the wait";
    EXPECT_FALSE(p.joystickArrivalPending());
    // 150 is three quarters of the 200 set on axis 0, and 50 below is five quarters of the 40 on
    // axis 1.
    EXPECT_EQ(ctx.state.thresholds.xLow, 150) << "calibrated at its first state";
    EXPECT_EQ(ctx.state.thresholds.yHigh, 50);
  }
}

TEST(UserWaits, APressWithItsTrapOnDoesNotWakeTheFailureReportsWait) {
  testing::SpinGuardPlatform p;
  p.interactive = true;
  Context ctx{p, State{}};
  p.setTrap(1, true);
  p.setTrap(2, true);
  // Pressed at once and released at 2, well before the key at 5, so waking on either change would
  // show as too early a time.
  p.holdButton(1, p.now, p.now + 2);
  const double typedAt = p.now + 5;
  p.pushKey("k", typedAt);

  EXPECT_EQ(routeFailure(ctx, OperationFailed("cannot read all.fls")), Step::Ended);

  EXPECT_GE(p.now, typedAt);
  EXPECT_EQ(ctx.state.exitStatus, 255);
}

}  // namespace
}  // namespace soundmenu
