// Choosing files and playing them with a stand-in player on PATH: the play
// list written to "kelotemp.bat", the names the player is given (as they
// are on disk), the menu after the player returns with nothing of what the
// player wrote beside it (and a failing player's last line on the bottom
// row), Replay, and Exit giving the terminal back.
#include <signal.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/keys.h"
#include "tests/e2e/pipe_joystick.h"
#include "tests/e2e/menu_picture.h"
#include "tests/harness/pty_terminal.h"
#include "tests/e2e/sandbox.h"
#include "tests/support/play_cases.h"

namespace soundmenu::e2e {
namespace {

// After a run the menu stands alone: every row holds the menu's own text
// and nothing beside it, from the header down to row 24; row 25 holds
// `bottomRow`.
void checkOnlyTheMenu(const PtyTerminal& t, const std::vector<std::string>& entries,
                      std::string_view bottomRow = "") {
  EXPECT_EQ(t.rowText(1), fullRow("         File List"));
  for (int row = 2; row <= 24; ++row) {
    const std::size_t i = static_cast<std::size_t>(row - 2);
    const std::string name = i < entries.size() ? entries[i] : "";
    EXPECT_EQ(t.rowText(row), fullRow("         " + name)) << "row " << row << "\n" << t.dump();
  }
  EXPECT_EQ(t.rowText(25), fullRow(bottomRow)) << t.dump();
}

// A mode the program set is set back before it ends: the last `undo` in
// its output comes after the last `set`.
bool undoneAtTheEnd(const std::string& output, std::string_view set, std::string_view undo) {
  const auto setAt = output.rfind(set);
  const auto undoAt = output.rfind(undo);
  return setAt != std::string::npos && undoAt != std::string::npos && undoAt > setAt;
}

void choose(PtyTerminal& t, const char* typed, std::string_view entry) {
  t.send(typed);
  ASSERT_TRUE(settlesOn(t, entry));
  t.send(keys::kEnter);
  ASSERT_TRUE(settlesOn(t, kPlay)) << "a choice goes on to Play";
}

// Enter on Play or Replay: the menu comes back from its top.
void run(PtyTerminal& t) {
  t.send(keys::kEnter);
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return showsEntry(s, kExit, Mark::Announced) && showsHeader(s);
  })) << describeEntry(t) << t.dump();
  ASSERT_TRUE(t.waitUntilIdle()) << "the rest of the frame follows within the pause";
}

TEST(Play, PlaysTheChosenFilesByTheirNamesOnDiskAndComesBackToTheMenu) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  for (const std::string_view name : cases::kSessionFiles) box.addFiles({name});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play");
  PtyTerminal t(box.program());
  ASSERT_TRUE(settlesOn(t, kExit));

  const std::vector<std::string> menu = {"Exit", "Play", "Replay", "bell", "my song", "zebra"};
  for (const cases::PlayStep& step : cases::kPlaySession) {
    SCOPED_TRACE(step.what);
    if (step.action == cases::PlayAction::Choose) {
      choose(t, step.typed, step.entry);
    } else {
      t.send(step.typed);
      ASSERT_TRUE(settlesOn(t, step.entry));
      run(t);
      checkOnlyTheMenu(t, menu);
    }
    EXPECT_EQ(box.read("kelotemp.bat"), step.playList);
    EXPECT_EQ(box.playerLog(), step.played);
  }

  // Exit keeps the last play list unplayed and gives the terminal back.
  const cases::PlayStep& last = std::end(cases::kPlaySession)[-1];
  ASSERT_TRUE(exitsFromTheTop(t));
  EXPECT_TRUE(t.alternateScreenWasUsed());
  EXPECT_FALSE(t.alternateScreenActive()) << "the terminal is given back";
  EXPECT_TRUE(t.cursorVisible());
  EXPECT_TRUE(undoneAtTheEnd(t.output(), "\x1b[?1h\x1b=", "\x1b[?1l\x1b>")) << "keypad mode";
  EXPECT_TRUE(undoneAtTheEnd(t.output(), "\x1b[?7l", "\x1b[?7h")) << "automatic margins";
  EXPECT_TRUE(undoneAtTheEnd(t.output(), "\x1b[?2004h", "\x1b[?2004l")) << "bracketed paste";
  EXPECT_EQ(box.read("kelotemp.bat"), last.playList);
  EXPECT_EQ(box.playerLog(), last.played);
}

// A player on a machine without sound: forty lines of complaints on its
// standard error, a progress meter, then its last word and status 1.
TEST(Play, AFailingPlayersWordsStayOffTheMenuButItsLastLineIsOnTheBottomRow) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"bell.wav", "cello.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play",
                "i=1; while [ $i -le 40 ]; do echo \"ALSA lib pcm.c: complaint $i\" >&2; "
                "i=$((i+1)); done\n"
                "printf 'In:0.00%%  00:00:00.00 [00:00:00.00]\\r' >&2\n"
                "echo 'no default audio device configured' >&2\nexit 1");
  PtyTerminal t(box.program());
  ASSERT_TRUE(settlesOn(t, kExit));
  choose(t, "b", "bell");
  choose(t, "c", "cello");
  run(t);
  EXPECT_EQ(box.playerLog(), "[bell.wav]\n[cello.wav]\n");
  const std::string said = "play: no default audio device configured";
  checkOnlyTheMenu(t, {"Exit", "Play", "Replay", "bell", "cello"}, said);
  std::size_t times = 0;
  for (std::size_t at = 0; (at = t.output().find(said, at)) != std::string::npos; ++at) ++times;
  EXPECT_EQ(times, 1u) << "said once for the two files";

  // It stays through moves, and the next run's menu is as clean.
  t.send(" ");
  ASSERT_TRUE(settlesOn(t, kPlay));
  t.send(" ");
  ASSERT_TRUE(settlesOn(t, kReplay));
  run(t);
  checkOnlyTheMenu(t, {"Exit", "Play", "Replay", "bell", "cello"}, said);
  ASSERT_TRUE(exitsFromTheTop(t));
}

bool gone(pid_t pid) { return kill(pid, 0) != 0 && errno == ESRCH; }

// Waits until the stand-in has started for the `n`th time.
::testing::AssertionResult playerRunning(PtyTerminal& t, const Sandbox& box, std::size_t n) {
  if (t.waitFor([&](const PtyTerminal&) { return box.playerPids().size() == n; }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << box.playerPids().size() << " started\n" << t.dump();
}

// Ctrl-C, Esc or either joystick button while the first file plays ends
// the player and the rest of the list. Keys typed while it plays are thrown
// away when it ends: an Enter would otherwise act on Exit, where the menu
// comes back, and end the program.
TEST(Play, AStopEndsThePlayerAndTheListAndKeysTypedMeanwhileAreThrownAway) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  using cases::Stop;
  for (const cases::StopCase& c : cases::kStops) {
    if (c.stop == Stop::CtrlBreak) continue;  // a terminal has no Ctrl-Break
    SCOPED_TRACE(c.what);
    Sandbox box;
    for (const std::string_view name : cases::kStopFiles) box.addFiles({name});
    box.write("tarnevol.cfg", "play\r\n");
    box.addPlayer("play", c.stop == Stop::None ? "exec sleep 2" : "exec sleep 30");
    PipeJoystick stick(box.joystickDevice());
    stick.atRest();
    PtyTerminal t(box.programWithJoystick());
    ASSERT_TRUE(settlesOn(t, kExit));
    choose(t, "b", "bell");
    if (c.stop != Stop::None) choose(t, "c", "cello");

    t.send(keys::kEnter);
    ASSERT_TRUE(playerRunning(t, box, 1));
    t.send("z");
    t.send(keys::kEnter);
    switch (c.stop) {
      case Stop::None: break;
      case Stop::CtrlC: t.send("\x03"); break;
      case Stop::Esc: t.send(keys::kEsc); break;
      case Stop::Button1: stick.click(1); break;
      case Stop::Button2: stick.click(2); break;
      case Stop::CtrlBreak: break;
    }
    ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
      return showsEntry(s, kExit, Mark::Announced) && showsHeader(s);
    })) << describeEntry(t) << t.dump();
    EXPECT_TRUE(gone(box.playerPids()[0])) << "the player was ended";
    EXPECT_EQ(box.playerLog(), "[bell.wav]\n") << "the rest of the list is skipped";

    ASSERT_TRUE(t.waitUntilIdle()) << t.dump();
    EXPECT_FALSE(t.waitForExit(harness::kKeyActedOn)) << "the Enter typed meanwhile acted";
    EXPECT_TRUE(showsEntry(t, kExit, Mark::Announced)) << "z acted\n" << describeEntry(t);
    ASSERT_TRUE(exitsFromTheTop(t));
  }
}

// A button that stopped the player and is still held when the menu comes
// back is not caught again there: on Exit it would end the program.
TEST(Play, AButtonThatStoppedThePlayerActsNoMoreUntilPressedAgain) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"bell.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play", "exec sleep 30");
  PipeJoystick stick(box.joystickDevice());
  stick.atRest();
  PtyTerminal t(box.programWithJoystick());
  ASSERT_TRUE(settlesOn(t, kExit));
  choose(t, "b", "bell");
  t.send(keys::kEnter);
  ASSERT_TRUE(playerRunning(t, box, 1));
  stick.hold(1, true);
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return showsEntry(s, kExit, Mark::Announced) && showsHeader(s);
  })) << describeEntry(t) << t.dump();
  EXPECT_FALSE(t.waitForExit(harness::kKeyActedOn)) << "the held button chose Exit";
  stick.hold(1, false);
  EXPECT_FALSE(t.waitForExit(harness::kKeyActedOn));
  stick.click(1);  // pressed again: Exit
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 0);
}

}  // namespace
}  // namespace soundmenu::e2e
