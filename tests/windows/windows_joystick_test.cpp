// Joystick A through winmm, with no joystick attached (as under wine and on
// most machines): it reads as the last calibration's rest position, is not
// sampled, and makes no wait wake for it.
#include "platform/windows/windows_joystick.h"

#include <gtest/gtest.h>

namespace soundmenu {
namespace {

TEST(WindowsJoystick, NoneAttachedReadsAsTheRestPositionAndWakesNoWait) {
  WindowsJoystick joystick;
  joystick.pump(1.0);
  ASSERT_FALSE(joystick.answering());
  EXPECT_EQ(joystick.axis(0), 0);
  EXPECT_EQ(joystick.axis(1), 0);
  joystick.restsAt(100, 30);
  joystick.pump(2.0);
  EXPECT_EQ(joystick.axis(0), 100);
  EXPECT_EQ(joystick.axis(1), 30);
  EXPECT_FALSE(joystick.takeArrival());
  EXPECT_EQ(joystick.nextLook(2.0), std::nullopt);
  // A trap on with no button down needs no tick either.
  joystick.traps().setTrap(1, true, 2.0);
  EXPECT_EQ(joystick.nextLook(2.0), std::nullopt);
  EXPECT_EQ(joystick.traps().takeCaught(3.0), 0u);
}

}  // namespace
}  // namespace soundmenu
