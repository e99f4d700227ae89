// Two copies in one directory would mix their file lists and play lists:
// the second ends at once, names the first, and touches nothing. The lock
// goes with the copy that held it, however it ends, and a player it
// started does not keep it.
#include <signal.h>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::kPlay;
using e2e::settlesOn;
namespace keys = e2e::keys;

const std::string kRefusal = "soundmenu: another soundmenu is using this directory";

void prepare(const Sandbox& box) {
  box.addFiles({"bell.wav", "gong.wav"});
  box.write("tarnevol.cfg", "play\r\n");
}

TEST(OneCopy, ASecondCopyEndsAtOnceNamingTheFirstAndTouchingNothing) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  prepare(box);
  addRecordingPlayer(box);
  PtyTerminal first(withPidFile(box, box.program()));
  ASSERT_TRUE(settlesOn(first, kExit));
  first.send("g");
  ASSERT_TRUE(settlesOn(first, "gong"));
  first.send(keys::kEnter);  // "kelotemp.bat" is open now
  ASSERT_TRUE(settlesOn(first, kPlay));
  const DirectorySnapshot before = snapshot(box.sounds());

  for (const std::vector<std::string>& arguments : {std::vector<std::string>{},
                                                    std::vector<std::string>{"/n"}}) {
    PtyTerminal second(box.program(arguments));
    ASSERT_TRUE(second.waitForExit());
    EXPECT_EQ(second.exitStatus(), 255);
    // Nothing but the line: the terminal was never taken over.
    EXPECT_EQ(second.output(),
              kRefusal + " (process " + std::to_string(programPid(box)) + ")\r\n");
    EXPECT_FALSE(second.alternateScreenWasUsed());
  }
  EXPECT_TRUE(snapshot(box.sounds()) == before) << "the second copies touched nothing";

  first.send(keys::kEnter);  // Play, as if no other copy had come
  ASSERT_TRUE(menuIsBack(first));
  EXPECT_EQ(recordedRuns(box), std::vector<std::vector<std::string>>{{"gong.wav"}});
  first.send(keys::kEnter);
  ASSERT_TRUE(first.waitForExit());
  EXPECT_EQ(first.exitStatus(), 0);
}

TEST(OneCopy, OfManyStartedAtOnceOneRunsAndTheFileListIsWhole) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  constexpr int kCopies = 6;
  Sandbox box;
  prepare(box);
  std::vector<std::unique_ptr<PtyTerminal>> copies;
  for (int i = 0; i < kCopies; ++i)
    copies.push_back(std::make_unique<PtyTerminal>(box.program({"/n"})));
  int refused = 0;
  PtyTerminal* running = nullptr;
  for (auto& copy : copies) {
    // Each either ends at once, refused, or shows the menu.
    ASSERT_TRUE(copy->waitFor([](const PtyTerminal& s) {
      return !s.running() || e2e::showsEntry(s, kExit, e2e::Mark::Announced);
    })) << copy->dump();
    if (copy->running()) {
      EXPECT_EQ(running, nullptr) << "a second copy runs";
      running = copy.get();
    } else {
      ASSERT_TRUE(copy->waitForExit());
      EXPECT_EQ(copy->exitStatus(), 255) << copy->output();
      EXPECT_TRUE(copy->output().starts_with(kRefusal)) << copy->output();
      ++refused;
    }
  }
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(refused, kCopies - 1);
  EXPECT_EQ(box.read("all.fls"), "a.fls\r\nbell.wav\r\ngong.wav\r\ntarnevol.cfg\r\n");
  EXPECT_FALSE(std::filesystem::exists(box.sounds() / "a.fls"));
  running->send(keys::kEnter);
  ASSERT_TRUE(running->waitForExit());
  EXPECT_EQ(running->exitStatus(), 0);
}

// Killed outright while its player runs: the player, in a process group of
// its own, lives on, but the directory is free for the next copy.
TEST(OneCopy, TheLockGoesWithAKilledCopyNotWithItsPlayer) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  prepare(box);
  addRecordingPlayer(box, "play", "exec sleep 120");
  {
    PtyTerminal first(withPidFile(box, box.program()));
    ASSERT_TRUE(settlesOn(first, kExit));
    first.send("b");
    ASSERT_TRUE(settlesOn(first, "bell"));
    first.send(keys::kEnter);
    ASSERT_TRUE(settlesOn(first, kPlay));
    first.send(keys::kEnter);
    ASSERT_TRUE(first.waitFor([&box](const PtyTerminal&) { return !box.playerPids().empty(); }));
    ASSERT_EQ(kill(programPid(box), SIGKILL), 0);
    ASSERT_TRUE(first.waitForExit());
  }
  const std::vector<pid_t> players = box.playerPids();
  ASSERT_EQ(players.size(), 1u);
  EXPECT_FALSE(processGone(players[0])) << "the player outlived the program";

  PtyTerminal next(box.program());
  EXPECT_TRUE(settlesOn(next, kExit)) << next.dump();
  next.send(keys::kEnter);
  EXPECT_TRUE(next.waitForExit());
  EXPECT_EQ(next.exitStatus(), 0);
  for (const pid_t player : players) kill(player, SIGKILL);
}

}  // namespace
}  // namespace soundmenu::reliability
