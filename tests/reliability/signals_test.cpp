// SIGTERM, SIGHUP and SIGINT from outside, in the menu, in the pacing pause
// after a key and while a player runs. The program dies of the signal, but
// it first gives the terminal back (the alternate screen left, the cursor
// shown), and it leaves no player running without it; every line chosen is
// in "kelotemp.bat".
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kPlay;
using e2e::settlesOn;
namespace keys = e2e::keys;

enum class Moment { InTheMenu, InThePause, WhileAPlayerRuns };

const char* nameOf(Moment m) {
  switch (m) {
    case Moment::InTheMenu: return "in the menu";
    case Moment::InThePause: return "in the pacing pause";
    case Moment::WhileAPlayerRuns: return "while a player runs";
  }
  return "";
}

// Brings the program to `moment`, with gong and bell chosen.
void reach(Moment moment, PtyTerminal& t, const Sandbox& box) {
  for (const char* letter : {"g", "b"}) {
    t.send(letter);
    ASSERT_TRUE(settlesOn(t, letter[0] == 'g' ? "gong" : "bell"));
    t.send(keys::kEnter);
    ASSERT_TRUE(settlesOn(t, kPlay));
  }
  switch (moment) {
    case Moment::InTheMenu:
      ASSERT_TRUE(t.waitUntilAsleep());
      break;
    case Moment::InThePause:
      // The announcement is written before the pause of 0.3 seconds.
      t.send("g");
      ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) { return s.textAt(2, 10, 4) == "gong"; }));
      break;
    case Moment::WhileAPlayerRuns:
      t.send(keys::kEnter);
      ASSERT_TRUE(t.waitFor([&box](const PtyTerminal&) { return !box.playerPids().empty(); }));
      break;
  }
}

bool goneWithin(pid_t pid, std::chrono::seconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!processGone(pid)) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

TEST(Signals, GiveTheTerminalBackKeepTheChosenLinesAndEndThePlayer) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    for (const Moment moment : {Moment::InTheMenu, Moment::InThePause, Moment::WhileAPlayerRuns}) {
      SCOPED_TRACE(std::string(strsignal(sig)) + " " + nameOf(moment));
      Sandbox box;
      box.addFiles({"bell.wav", "gong.wav"});
      box.write("tarnevol.cfg", "play\r\n");
      addRecordingPlayer(box, "play", "exec sleep 60");
      PtyTerminal t(withPidFile(box, box.program()));
      ASSERT_TRUE(settlesOn(t, e2e::kExit));
      const pid_t program = programPid(box);
      ASSERT_GT(program, 0);
      reach(moment, t, box);
      if (::testing::Test::HasFatalFailure()) return;

      ASSERT_EQ(kill(program, sig), 0);
      ASSERT_TRUE(t.waitForExit()) << t.dump();
      EXPECT_EQ(t.exitStatus(), 128 + sig) << "it dies of the signal";
      EXPECT_TRUE(t.alternateScreenWasUsed());
      EXPECT_FALSE(t.alternateScreenActive()) << "the terminal is given back";
      EXPECT_TRUE(t.cursorVisible());
      EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\nplay gong.wav > nul\r\nplay bell.wav > nul\r\n");
      for (const pid_t player : box.playerPids())
        EXPECT_TRUE(goneWithin(player, std::chrono::seconds(10))) << "player " << player << " left running";
      if (moment == Moment::WhileAPlayerRuns) {
        EXPECT_EQ(box.playerPids().size(), 1u) << "the play list goes no further";
      }
    }
  }
}

}  // namespace
}  // namespace soundmenu::reliability
