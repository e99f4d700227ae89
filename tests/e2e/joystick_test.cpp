// Browsing with a joystick: a named pipe stands in for the joystick device
// and speaks its events (the kernel's struct js_event). At rest both axes
// read the middle, which the calibration at start takes as the resting
// position; pushed well off it they move the menu as the arrow keys do, again
// and again while held; button 1 chooses, button 2 goes to the top.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/e2e/pipe_joystick.h"
#include "tests/harness/pty_terminal.h"
#include "tests/e2e/sandbox.h"

namespace soundmenu::e2e {
namespace {

constexpr std::int16_t kFull = 32767;

// Holds the stick off its rest until the menu reaches `entry`, then
// lets it go back.
void holdUntil(PtyTerminal& t, PipeJoystick& stick, std::uint8_t axis, std::int16_t value,
               std::string_view entry) {
  stick.push(axis, value);
  EXPECT_TRUE(reaches(t, entry));
  stick.push(axis, 0);
}

// A press made in the pause after a move is cleared when the pause ends:
// press once the program waits in its input loop.
void clickWhenIdle(PtyTerminal& t, PipeJoystick& stick, int button) {
  ASSERT_TRUE(t.waitUntilIdle()) << t.dump();
  stick.click(button);
}

TEST(Joystick, MovesWithTheStickAndChoosesWithTheButtons) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"bell.wav", "cello.wav", "zebra.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play");
  PipeJoystick stick(box.joystickDevice());
  stick.atRest();
  PtyTerminal t(box.programWithJoystick());
  ASSERT_TRUE(settlesOn(t, kExit));

  // Right, held: from a control entry to the second group, then on to the
  // last group, where it stays. Up, held: line by line to Exit, no further.
  // Left from a control entry: the first file, as no group lies below it.
  holdUntil(t, stick, 0, kFull, "zebra");
  holdUntil(t, stick, 1, -kFull, kExit);
  holdUntil(t, stick, 0, -kFull, "bell");

  // Button 1 chooses bell as Enter would, button 2 goes to the top.
  clickWhenIdle(t, stick, 1);
  ASSERT_TRUE(settlesOn(t, kPlay));
  EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\nplay bell.wav > nul\r\n");
  clickWhenIdle(t, stick, 2);
  ASSERT_TRUE(settlesOn(t, kExit));

  // Button 1 on Exit ends the program.
  clickWhenIdle(t, stick, 1);
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 0);
  EXPECT_EQ(box.playerLog(), "");
}

}  // namespace
}  // namespace soundmenu::e2e
