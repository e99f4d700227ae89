// The soak over each menu size that matters: no names, one, a window's
// worth less one and exactly one (23 and 24 names fill rows 2 to 24 with
// the control entries), and the most the menu takes.
#include <gtest/gtest.h>

#include <string>

#include "platform/virtual/virtual_platform.h"
#include "tests/reliability/soak.h"

namespace soundmenu::soak {
namespace {

// The soak deflects the joystick for one reading at a time.
TEST(SoakPlatform, AQueuedAxisReadingLastsOneReadThenTheSetValueIsBack) {
  VirtualPlatform p;
  p.setAxis(0, 128);
  p.queueAxisReadings(0, {5, 250});
  EXPECT_EQ(p.readAxis(0), 5);
  EXPECT_EQ(p.readAxis(0), 250);
  EXPECT_EQ(p.readAxis(0), 128);
  EXPECT_EQ(p.readAxis(1), 0);
}

// The soak pastes floods of keys into the keyboard buffer of 16.
TEST(SoakPlatform, AKeyboardBufferDropsTheKeysThatComeWhileItIsFull) {
  VirtualPlatform p;
  for (int i = 0; i < 40; ++i) p.pushKey(std::to_string(i));
  p.pushKey("later", p.now + 100);
  EXPECT_EQ(p.readKey(), "0");
  EXPECT_EQ(p.droppedKeys, 24);
  EXPECT_EQ(p.waitingKeys(), 15u);
  for (int i = 1; i < 16; ++i) EXPECT_EQ(p.readKey(), std::to_string(i));
  EXPECT_EQ(p.readKey(), "");
  p.waitForInput();
  EXPECT_EQ(p.readKey(), "later");
}

// And pulls the joystick out while it is pushed, and plugs it in again.
TEST(SoakPlatform, AnUnpluggedJoystickReadsAsTheLastRestAndHoldsNoButton) {
  VirtualPlatform p;
  p.joystickRestsAt(128, 100);
  p.setAxis(0, 250);
  p.queueAxisReadings(1, {5});
  p.setTrap(1, true);
  p.holdButton(1, p.now, p.now + 10);
  p.unplugJoystick();
  EXPECT_EQ(p.readAxis(0), 128);
  EXPECT_EQ(p.readAxis(1), 100);
  p.now += 1;
  EXPECT_EQ(p.takeCaughtPresses(), 0u);
  p.plugJoystick();
  EXPECT_EQ(p.readAxis(0), 128) << "until the program takes the arrival";
  EXPECT_TRUE(p.takeJoystickArrival());
  EXPECT_FALSE(p.takeJoystickArrival());
  EXPECT_EQ(p.readAxis(0), 250);
  EXPECT_EQ(p.readAxis(1), 0) << "the queued reading went with the unplug";
}

// 100,000 actions over the five sizes; each size runs as a test of its own.
constexpr long kActionsPerSize = 20000;

class Soak : public ::testing::TestWithParam<int> {};

TEST_P(Soak, KeepsEveryInvariantAfterEveryAction) {
  const int names = GetParam();
  const SoakReport report = runSoak(names, kActionsPerSize, 1000u + static_cast<unsigned>(names));
  EXPECT_EQ(report.failure, "");
  EXPECT_EQ(report.actions, kActionsPerSize);
  // The run must have gone through the play list and the restart paths.
  EXPECT_GT(report.runs, 0);
  EXPECT_GT(report.exits, 0);
  EXPECT_GT(report.pastes, 0);
  EXPECT_GT(report.droppedKeys, 0);
  EXPECT_GT(report.unplugs, 0);
  if (names > 0) {
    EXPECT_GT(report.choices, 0);
  }
  RecordProperty("choices", std::to_string(report.choices));
  RecordProperty("runs", std::to_string(report.runs));
  RecordProperty("exits", std::to_string(report.exits));
}

INSTANTIATE_TEST_SUITE_P(MenuSizes, Soak, ::testing::Values(0, 1, 23, 24, 4438),
                         [](const auto& info) { return std::to_string(info.param) + "Names"; });

}  // namespace
}  // namespace soundmenu::soak
