// Choosing files and playing them with a stand-in player .exe on PATH: the
// play list written to "kelotemp.bat" as a DOS text file, the arguments
// the player is given, the menu back from its top after it returns,
// Replay, and Exit keeping the list unplayed.
#include <windows.h>

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <string_view>

#include "tests/e2e_windows/menu_picture.h"
#include "tests/e2e_windows/pseudo_console.h"
#include "tests/e2e_windows/sandbox.h"
#include "tests/support/play_cases.h"

namespace soundmenu::e2e_windows {
namespace {

void choose(ConsoleProgram& p, std::string_view typed, std::string_view entry) {
  p.type(typed);
  ASSERT_TRUE(settlesOn(p, entry));
  p.press(keys::kEnter);
  ASSERT_TRUE(settlesOn(p, kPlay)) << "a choice goes on to Play";
}

// Enter on Play or Replay: the menu comes back from its top, under the header.
void run(ConsoleProgram& p) {
  p.press(keys::kEnter);
  ASSERT_TRUE(p.waitFor([](const Picture& s) {
    return showsEntry(s, kExit, Mark::Announced) && showsHeader(s);
  })) << p.picture().dump();
  ASSERT_TRUE(settlesOn(p, kExit));
}

TEST(Play, PlaysTheChosenFilesAndComesBackToTheMenu) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  for (const std::string_view name : cases::kSessionFiles) box.addFiles({name});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play");
  ConsoleProgram p(box.program());
  ASSERT_TRUE(settlesOn(p, kExit));

  for (const cases::PlayStep& step : cases::kPlaySession) {
    SCOPED_TRACE(step.what);
    if (step.action == cases::PlayAction::Choose) {
      choose(p, step.typed, step.entry);
    } else {
      p.type(step.typed);
      ASSERT_TRUE(settlesOn(p, step.entry));
      run(p);
      EXPECT_EQ(p.picture().text(3, 10, 8), kPlay);
    }
    EXPECT_EQ(box.read("kelotemp.bat"), step.playList);
    EXPECT_EQ(box.playerLog(), step.played);
  }

  // Exit keeps the last play list unplayed.
  const cases::PlayStep& last = std::end(cases::kPlaySession)[-1];
  ASSERT_TRUE(exitsFromTheTop(p));
  EXPECT_EQ(box.read("kelotemp.bat"), last.playList);
  EXPECT_EQ(box.playerLog(), last.played);
}

// Names a command prompt would take apart (&, a caret, two blanks) and
// names beyond ASCII: shown in the menu, written to the play list in
// UTF-8, and each reaches the player whole as one argument.
TEST(Play, EveryNameReachesThePlayerWhole) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"café.wav", "rock&roll.wav", "two  blanks.wav", "up^down.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play");
  ConsoleProgram p(box.program());
  ASSERT_TRUE(settlesOn(p, kExit));
  choose(p, "c", "café");
  choose(p, "r", "rock&roll");
  choose(p, "t", "two  blanks");
  choose(p, "u", "up^down");
  const std::string list = box.read("kelotemp.bat");
  EXPECT_NE(list.find("\r\nplay café.wav > nul\r\n"), std::string::npos) << list;
  EXPECT_NE(list.find("\r\nplay \"two  blanks.wav\" > nul\r\n"), std::string::npos) << list;
  run(p);
  EXPECT_EQ(box.playerLog(), "[café.wav]\n[rock&roll.wav]\n[two  blanks.wav]\n[up^down.wav]\n");
  ASSERT_TRUE(exitsFromTheTop(p));
}

TEST(Play, APlayerCommandWithOptionsAndAMissingPlayer) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"tune.mid"});
  // nusound's options reach it as words of their own.
  box.write("tarnevol.cfg", "nusound /v:10\r\n");
  box.addPlayer("nusound");
  {
    ConsoleProgram p(box.program());
    ASSERT_TRUE(settlesOn(p, kExit));
    choose(p, "t", "tune");
    EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\nnusound /v:10 tune.mid > nul\r\n");
    run(p);
    EXPECT_EQ(box.playerLog(), "[/v:10][tune.mid]\n");
    ASSERT_TRUE(exitsFromTheTop(p));
  }

  // A player that is not installed: the menu comes back all the same.
  box.write("tarnevol.cfg", "plany\r\n");
  ConsoleProgram p(box.program());
  ASSERT_TRUE(settlesOn(p, kExit));
  choose(p, "t", "tune");
  run(p);
  EXPECT_EQ(box.playerLog(), "[/v:10][tune.mid]\n") << "nothing else ran";
  ASSERT_TRUE(exitsFromTheTop(p));
}

bool ended(DWORD id) {
  HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, id);
  if (process == nullptr) return true;
  const bool done = WaitForSingleObject(process, 10000) == WAIT_OBJECT_0;
  CloseHandle(process);
  return done;
}

// Waits until the stand-in has started for the `n`th time.
::testing::AssertionResult playerRunning(ConsoleProgram& p, const Sandbox& box, std::size_t n) {
  if (p.waitFor([&](const Picture&) { return box.playerIds().size() == n; }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << box.playerIds().size() << " started\n"
                                       << p.picture().dump();
}

constexpr const char* kHowToStop =
    "soundmenu: playing; Esc, Ctrl-C or a joystick button stops it";

// Ctrl-C, Esc or Ctrl-Break while the first file plays ends the player
// and the rest of the list. Keys typed while it plays are thrown away when it ends: an
// Enter would otherwise act on Exit, where the menu comes back, and end
// the program. (No joystick answers under wine: the buttons that stop it
// too are not tried here.)
TEST(Play, AStopEndsThePlayerAndTheListAndKeysTypedMeanwhileAreThrownAway) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  using cases::Stop;
  for (const cases::StopCase& c : cases::kStops) {
    if (c.stop == Stop::Button1 || c.stop == Stop::Button2) continue;  // no joystick under wine
    SCOPED_TRACE(c.what);
    Sandbox box;
    for (const std::string_view name : cases::kStopFiles) box.addFiles({name});
    box.write("tarnevol.cfg", "play\r\n");
    box.addPlayer("play", true);
    ConsoleProgram p(box.program());
    ASSERT_TRUE(settlesOn(p, kExit));
    choose(p, "b", "bell");
    if (c.stop != Stop::None) choose(p, "c", "cello");

    p.press(keys::kEnter);
    ASSERT_TRUE(playerRunning(p, box, 1));
    p.type("z");
    p.press(keys::kEnter);
    ASSERT_TRUE(p.waitUntilReading());
    EXPECT_EQ(box.playerIds().size(), 1u) << "a key typed meanwhile stopped it";
    switch (c.stop) {
      case Stop::None: box.releasePlayers(); break;
      case Stop::CtrlC: p.press(withCtrl(Key{'C', 0x2e, 0x03})); break;
      case Stop::Esc: p.press(keys::kEsc); break;
      case Stop::CtrlBreak: p.pressCtrlBreak(); break;
      case Stop::Button1:
      case Stop::Button2: break;
    }
    ASSERT_TRUE(p.waitFor([](const Picture& s) {
      return showsEntry(s, kExit, Mark::Announced) && showsHeader(s);
    })) << p.picture().dump();
    EXPECT_TRUE(ended(box.playerIds()[0])) << "the player was ended";
    EXPECT_EQ(box.playerLog(), "[bell.wav]\n") << "the rest of the list is skipped";

    ASSERT_TRUE(p.waitUntilSettled());
    EXPECT_TRUE(p.running()) << "the Enter typed meanwhile acted";
    EXPECT_TRUE(showsEntry(p.picture(), kExit, Mark::Announced)) << "z acted\n" << p.picture().dump();
    ASSERT_TRUE(exitsFromTheTop(p));
  }
}

// A player that shows nothing for 5 seconds gets one line on how to stop
// it; the menu that comes back covers it, and its keys work again.
TEST(Play, ASilentPlayerIsToldHowToStop) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"bell.wav", "zebra.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.addPlayer("play", true);
  ConsoleProgram p(box.program());
  ASSERT_TRUE(settlesOn(p, kExit));
  choose(p, "b", "bell");
  p.press(keys::kEnter);
  ASSERT_TRUE(playerRunning(p, box, 1));
  ASSERT_TRUE(p.waitFor([](const Picture& s) { return s.contains(kHowToStop); }))
      << p.picture().dump();
  p.press(keys::kEsc);
  ASSERT_TRUE(settlesOn(p, kExit));
  EXPECT_TRUE(ended(box.playerIds()[0]));
  EXPECT_EQ(p.picture().rowText(1), fullRow("         File List")) << "the line has gone";
  p.type("z");
  ASSERT_TRUE(settlesOn(p, "zebra"));
  ASSERT_TRUE(exitsFromTheTop(p));
  EXPECT_TRUE(givesThePromptBack(p));
}

}  // namespace
}  // namespace soundmenu::e2e_windows
