// "all.fls" that is no list at all: binary garbage, 50 MB long, one line of
// a megabyte, or deleted while the menu runs. The menu comes up, works to
// the end of what it took, and the play list still plays.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::kPlay;
using e2e::exitsFromTheTop;
using e2e::settlesOn;
namespace keys = e2e::keys;

// Lines that no test takes, about `size` bytes of them.
std::string linesNoneTaken(std::size_t size) {
  const std::string line = "LIST OF FILES, NONE OF THEM A SOUND\r\nREADME.TXT\r\nno dot here\r\n";
  std::string bytes;
  bytes.reserve(size + line.size());
  while (bytes.size() < size) bytes += line;
  return bytes;
}

struct BrokenList {
  const char* what;
  std::string bytes;   // "all.fls"
  std::string last;    // the last entry, as End shows it
  std::string played;  // what Enter on it and Play give the player
};

TEST(BrokenFileList, TheMenuWorksToTheLastEntryTakenAndPlaysIt) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const std::string megabyteName = std::string(1 << 20, 'm') + ".wav";
  const BrokenList cases[] = {
      {"binary garbage", garbage(64 * 1024, 7, /*noCtrlZ=*/true) + "\r\nzzz-last.wav\r\n", "zzz-last", "zzz-last.wav"},
      {"50 MB", linesNoneTaken(50u << 20) + "zzz-last.wav\r\n", "zzz-last", "zzz-last.wav"},
      // Too long for a play list line: the line is not run, and a line on
      // the screen says so.
      {"one line of 1 MB", megabyteName, std::string(71, 'm'), ""},
  };
  for (const BrokenList& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.addFiles({"zzz-last.wav"});
    box.write("tarnevol.cfg", "play\r\n");
    box.write("all.fls", c.bytes);
    addRecordingPlayer(box);
    PtyTerminal t(box.program());
    ASSERT_TRUE(t.waitFor(
        [](const PtyTerminal& s) { return e2e::showsEntry(s, kExit, e2e::Mark::Announced); },
        std::chrono::seconds(120)))
        << t.dump();

    t.send(keys::kEnd);
    ASSERT_TRUE(t.waitFor([&c](const PtyTerminal& s) {
      return s.textAt(2, 10, static_cast<int>(c.last.size())) == c.last;
    })) << t.dump();
    t.send(keys::kEnter);
    ASSERT_TRUE(settlesOn(t, kPlay));
    t.send(keys::kEnter);
    ASSERT_TRUE(menuIsBack(t));
    if (c.played.empty()) {
      EXPECT_TRUE(recordedRuns(box).empty());
      // The message stands on row 1, where the header covers its start.
      EXPECT_NE(t.dump().find("line 2: longer than 512 characters, not run"), std::string::npos)
          << t.dump();
    } else {
      EXPECT_EQ(recordedRuns(box), (std::vector<std::vector<std::string>>{{c.played}}));
    }
    t.send(keys::kEnter);
    ASSERT_TRUE(t.waitForExit()) << t.dump();
    EXPECT_EQ(t.exitStatus(), 0);
    EXPECT_EQ(box.read("all.fls"), c.bytes) << "a list that loads is not rebuilt";
  }
}

TEST(BrokenFileList, DeletedWhileTheMenuRunsThePlayListStillPlaysAndSlashNRebuildsIt) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"bell.wav", "gong.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  addRecordingPlayer(box);
  {
    PtyTerminal t(box.program());
    ASSERT_TRUE(settlesOn(t, kExit));
    ASSERT_TRUE(std::filesystem::remove(box.sounds() / "all.fls"));
    t.send("g");
    ASSERT_TRUE(settlesOn(t, "gong"));
    t.send(keys::kEnter);
    ASSERT_TRUE(settlesOn(t, kPlay));
    EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\nplay gong.wav > nul\r\n");
    t.send(keys::kEnter);
    ASSERT_TRUE(menuIsBack(t));
    EXPECT_EQ(recordedRuns(box), (std::vector<std::vector<std::string>>{{"gong.wav"}}));
    t.send(keys::kEnter);
    ASSERT_TRUE(t.waitForExit()) << t.dump();
    EXPECT_EQ(t.exitStatus(), 0);
    EXPECT_FALSE(std::filesystem::exists(box.sounds() / "all.fls"));
  }
  box.addFiles({"harp.wav"});
  PtyTerminal t(box.program({"/n"}));
  ASSERT_TRUE(settlesOn(t, kExit));
  t.send("h");
  ASSERT_TRUE(settlesOn(t, "harp"));
  ASSERT_TRUE(exitsFromTheTop(t));
  const std::string list = box.read("all.fls");
  for (const char* name : {"bell.wav", "gong.wav", "harp.wav"})
    EXPECT_NE(list.find(std::string(name) + "\r\n"), std::string::npos) << name << " in\n" << list;
}

}  // namespace
}  // namespace soundmenu::reliability
