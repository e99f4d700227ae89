// Players that go wrong: missing, failing, flooding the screen with
// megabytes, killed by a signal, leaving the terminal's settings changed.
// None of it is the menu's failure: after each run the menu is back on Exit
// under its header, keys act at once, and a second choice plays as the
// first did.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/times.h"
#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::kPlay;
using e2e::settlesOn;
namespace keys = e2e::keys;

struct BadPlayer {
  const char* what;
  const char* command;  // "tarnevol.cfg"
  bool exists;
  const char* then;  // what the stand-in does after it has recorded its arguments
};

// Chooses the file that `letter` reaches, plays it and waits for the menu.
void playOne(PtyTerminal& t, const char* letter, const char* entry) {
  ASSERT_TRUE(startPlaying(t, letter, entry));
  ASSERT_TRUE(menuIsBack(t));
  EXPECT_EQ(t.textAt(3, 10, 9), "Play     ") << t.dump();
  EXPECT_EQ(t.textAt(4, 10, 9), "Replay   ") << t.dump();
}

TEST(BadPlayer, TheMenuComesBackAfterEveryRunAndKeepsWorking) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const BadPlayer cases[] = {
      {"missing", "nosuchplayer", false, ""},
      {"exits with an error", "play", true, "echo 'no sound device' >&2; exit 3"},
      {"megabytes of output", "play", true,
       "yes 'the player says a great deal about the file it plays' | head -c 3000000 >&2"},
      {"output without line ends", "play", true, "head -c 1000000 /dev/zero | tr '\\0' y >&2"},
      {"killed by SIGKILL", "play", true, "kill -KILL $$"},
      {"killed by SIGSEGV", "play", true, "kill -SEGV $$"},
      // As a player killed before it could undo its own settings would; from
      // its own process group it may change them only with SIGTTOU ignored.
      {"leaves the terminal in line mode with echo", "play", true,
       "trap '' TTOU; stty sane < /dev/tty"},
  };
  for (const BadPlayer& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.addFiles({"bell.wav", "gong.wav"});
    box.write("tarnevol.cfg", std::string(c.command) + "\r\n");
    box.acceptPlayer(c.command);
    if (c.exists) addRecordingPlayer(box, c.command, c.then);
    PtyTerminal t(box.program());
    ASSERT_TRUE(settlesOn(t, kExit));

    playOne(t, "g", "gong");
    playOne(t, "b", "bell");
    const std::vector<std::vector<std::string>> wanted = {{"gong.wav"}, {"bell.wav"}};
    EXPECT_EQ(recordedRuns(box), c.exists ? wanted : decltype(wanted){});
    EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\n" + std::string(c.command) + " bell.wav > nul\r\n");

    ASSERT_TRUE(e2e::exitsFromTheTop(t));
  }
}

// bell and gong, with "play" a player that records its arguments and then
// runs `then`.
void addSoundsAndPlayer(const Sandbox& box, const std::string& then) {
  box.addFiles({"bell.wav", "gong.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  addRecordingPlayer(box, "play", then);
}

// From the menu: gong played, until its player runs.
::testing::AssertionResult gongsPlayerRuns(PtyTerminal& t, const Sandbox& box) {
  if (::testing::AssertionResult menu = settlesOn(t, kExit); !menu) return menu;
  if (::testing::AssertionResult started = startPlaying(t, "g", "gong"); !started) return started;
  if (t.waitFor([&box](const PtyTerminal&) { return !box.playerPids().empty(); }))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no player ran\n" << t.dump();
}

// A player outside the terminal's foreground process group that reads the
// terminal is stopped by the system (SIGTTIN) and never ends by itself;
// Ctrl-C must still end it and bring the menu back.
TEST(BadPlayer, OneStoppedForReadingTheTerminalIsEndedWithAWord) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  addSoundsAndPlayer(box, "read answer < /dev/tty");
  PtyTerminal t(box.program());
  ASSERT_TRUE(gongsPlayerRuns(t, box));
  // No key is needed: the menu comes back by itself.
  ASSERT_TRUE(menuIsBack(t)) << t.dump();
  EXPECT_TRUE(processGone(box.playerPids().front()));
  EXPECT_TRUE(shows(t, "terminal and was ended")) << t.dump();
  ASSERT_TRUE(e2e::exitsFromTheTop(t));
}

// A player that hangs, having shown nothing but its first line: the
// screen does not stay still and silent, one line says how to stop it, and
// Esc does.
TEST(BadPlayer, OneThatHangsIsToldHowToStopAndEscStopsIt) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  addSoundsAndPlayer(box, "exec sleep 60");
  PtyTerminal t(box.program());
  ASSERT_TRUE(gongsPlayerRuns(t, box));
  constexpr const char* kHow = "soundmenu: playing; Esc, Ctrl-C or a joystick button stops it";
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) { return shows(s, kHow); },
                        std::chrono::milliseconds(kPlayingQuietMs) + std::chrono::seconds(15)))
      << t.dump();
  t.send(keys::kEsc);
  ASSERT_TRUE(menuIsBack(t)) << t.dump();
  // The line goes with the player: none of it stands beside the header.
  EXPECT_EQ(t.dump().find("or a joystick button stops it"), std::string::npos) << t.dump();
  EXPECT_TRUE(processGone(box.playerPids().front()));
  ASSERT_TRUE(e2e::exitsFromTheTop(t));
}

}  // namespace
}  // namespace soundmenu::reliability
