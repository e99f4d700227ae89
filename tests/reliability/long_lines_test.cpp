// A play list with a line far beyond what a batch file may hold: one of
// megabytes, a sparse file of 200 MB that is one endless line of NULs, one
// just over the bound. Each such line is not run, one line on the screen
// names the file and the line, the lines after it still run, and the
// program's memory does not grow with the line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/harness/proc_files.h"
#include "tests/reliability/flood_memory.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

namespace fs = std::filesystem;
using e2e::kExit;
using e2e::kReplay;
using e2e::settlesOn;
namespace keys = e2e::keys;

// The most memory of `pid` so far, in kB; -1 when it cannot be read.
long peakKb(pid_t pid) { return harness::procField(pid, "status", "VmHWM"); }

struct LongLine {
  const char* what;
  std::string before;       // the play list up to the long line
  std::size_t length;       // of the long line
  bool sparse;              // a hole in the file instead of written bytes
  std::string after;        // the play list after it
  const char* said;         // the one line that says so
  std::size_t plays;        // runs of the player by the other lines
};

TEST(LongBatchLines, AreNotRunAndSaidWithTheFileAndLine) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const std::string playBell = "play bell.wav > nul\r\n";
  const LongLine cases[] = {
      {"a line of 10 MB naming no program", "@echo off\r\n", 10 * 1024 * 1024, false,
       "\r\n" + playBell, "kelotemp.bat line 2: longer than 512 characters, not run", 1},
      {"a sparse file of 200 MB", "", 200 * 1024 * 1024, true, "",
       "kelotemp.bat line 1: longer than 512 characters, not run", 0},
      {"one character over the bound", "@echo off\r\n" + playBell, 513, false,
       "\r\n" + playBell, "kelotemp.bat line 3: longer than 512 characters, not run", 2},
  };
  for (const LongLine& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.addFiles({"bell.wav"});
    box.write("tarnevol.cfg", "play\r\n");
    addRecordingPlayer(box);
    {
      std::ofstream list(box.sounds() / "kelotemp.bat", std::ios::binary);
      list << c.before;
      if (!c.sparse) list << std::string(c.length, 'x') << c.after;
    }
    if (c.sparse) fs::resize_file(box.sounds() / "kelotemp.bat", c.length);
    PtyOptions options = box.program();
    options.environment.push_back(floodEnvironment());
    PtyTerminal t(options);
    ASSERT_TRUE(settlesOn(t, kExit));
    const long settled = residentKb(t.pid());
    t.send(keys::kDown);
    t.send(keys::kDown);
    ASSERT_TRUE(settlesOn(t, kReplay, e2e::Mark::Quiet));
    t.send(keys::kEnter);
    // No list the program wrote: it is asked about first.
    ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
      return s.dump().find("run it? y/n") != std::string::npos;
    }, std::chrono::seconds(60))) << t.dump();
    ASSERT_TRUE(t.waitUntilAsleep());
    t.send("y");
    ASSERT_TRUE(menuIsBack(t));
    EXPECT_NE(t.output().find(std::string("soundmenu: ") + c.said), std::string::npos) << t.dump();
    EXPECT_LT(peakKb(t.pid()) - settled, kFloodBoundKb) << "memory grew with the line";
    EXPECT_EQ(recordedRuns(box).size(), c.plays) << "the other lines run";
    t.send(keys::kEnter);
    ASSERT_TRUE(t.waitForExit()) << t.dump();
  }
}

// A player choice file whose command is longer than a command line could
// never run it: the set-up runs, the bottom row says why, and a file of
// megabytes costs no memory for its size.
TEST(LongPlayerCommand, IsNotUsedAndTheSetUpRuns) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const struct {
    const char* what;
    std::string command;
    bool used;
  } cases[] = {
      {"a command line's length", "play" + std::string(120, 'x'), true},
      {"one character more", "play" + std::string(121, 'x'), false},
      {"20 MB without a line end", std::string(20 * 1024 * 1024, 'p'), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.addFiles({"bell.wav"});
    box.write("tarnevol.cfg", c.command);
    if (c.used) box.acceptPlayer(c.command);  // not a player the set-up offers
    PtyOptions options = box.program();
    options.environment.push_back(floodEnvironment());
    PtyTerminal t(options);
    if (c.used) {
      ASSERT_TRUE(settlesOn(t, kExit)) << t.dump();
    } else {
      ASSERT_TRUE(t.waitForText(8, " Please press the number of the sound player program to try"))
          << t.dump();
      EXPECT_EQ(t.textAt(25, 1, 68),
                "soundmenu: tarnevol.cfg line 1: longer than 124 characters, not used");
      EXPECT_LT(peakKb(t.pid()), residentKb(t.pid()) + kFloodBoundKb) << "memory grew with the file";
    }
  }
}

}  // namespace
}  // namespace soundmenu::reliability
