// Files that someone else put into a directory of sounds: a symbolic link
// in place of one of the program's own files, and a batch file named after
// the player. A link is never written through: the outside file keeps its
// bytes and the create fails as any other would. A "play.bat" never runs
// in place of the player.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::settlesOn;
namespace keys = e2e::keys;

constexpr const char* kOutsideBytes = "export PATH=$HOME/bin:$PATH\nalias ll='ls -l'\n";

struct PlantedLink {
  const char* name;  // the program's own file
  bool dangling;     // the link points at a path that does not exist
  std::vector<std::string> arguments;
};

// Types `keys` one at a time, each once the program waits for it.
void typeWhenAsleep(PtyTerminal& t, const std::vector<std::string>& typed) {
  for (const std::string& key : typed) {
    ASSERT_TRUE(t.waitUntilAsleep());
    t.send(key);
  }
}

TEST(PlantedLinks, NoneIsWrittenThroughAndEachEndsAsAFailedCreate) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const PlantedLink cases[] = {
      // Read as missing, so the set-up runs; its write has no recovery.
      {"tarnevol.cfg", true, {}},
      // The first choice's failure is said; the second ends it.
      {"kelotemp.bat", false, {}},
      {"kelotemp.bat", true, {}},
      // Made by the rebuild that /n asks for: its failure rebuilds again.
      {"all.fls", false, {"/n"}},
      {"a.fls", false, {"/n"}},
  };
  for (const PlantedLink& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.dangling ? " pointing nowhere" : ""));
    Sandbox box;
    box.addFiles({"aha.wav", "dorvix.wav", "gong.wav"});
    const bool setUp = std::string(c.name) == "tarnevol.cfg";
    if (!setUp) box.write("tarnevol.cfg", "play\r\n");
    box.write("all.fls", "aha.wav\r\ndorvix.wav\r\ngong.wav\r\n");
    addRecordingPlayer(box);
    const std::filesystem::path outside = rootOf(box) / "outside-file";
    if (!c.dangling) std::ofstream(outside, std::ios::binary) << kOutsideBytes;
    std::filesystem::remove(box.sounds() / c.name);
    std::filesystem::create_symlink(outside, box.sounds() / c.name);

    PtyTerminal t(box.program(c.arguments));
    if (setUp) {
      ASSERT_TRUE(chooseThePlayerPlay(t));
    } else if (c.arguments.empty()) {
      ASSERT_TRUE(settlesOn(t, kExit)) << t.dump();
      t.send("g");
      ASSERT_TRUE(settlesOn(t, "gong"));
      t.send(keys::kEnter);
      // Said, and the cursor back on the entry chosen.
      ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
        return shows(s, "soundmenu: cannot create kelotemp.bat: it is a symbolic link");
      })) << t.dump();
      ASSERT_TRUE(settlesOn(t, "gong"));
      t.send(keys::kEnter);
    }
    const std::string report =
        std::string("soundmenu: cannot create ") + c.name + ": it is a symbolic link";
    ASSERT_TRUE(t.waitFor([&](const PtyTerminal& s) { return shows(s, report); })) << t.dump();
    typeWhenAsleep(t, {"x"});
    ASSERT_TRUE(t.waitForExit()) << t.dump();
    EXPECT_EQ(t.exitStatus(), 255);
    EXPECT_TRUE(shows(t, report)) << "the report is left to read:\n" << t.dump();
    if (c.dangling) {
      EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(outside)))
          << "nothing was made outside";
    } else {
      EXPECT_EQ(e2e::readFile(outside), kOutsideBytes) << "the outside file is unchanged";
    }
    EXPECT_TRUE(std::filesystem::is_symlink(box.sounds() / c.name)) << "the link is left alone";
    EXPECT_EQ(recordedRuns(box).size(), setUp ? 2u : 0u) << "only the set-up's test sounds";
  }
}

// The player set-up's test sounds and the play list call the player by a
// bare word; a batch file of that name beside the sounds must not answer.
TEST(PlantedBatchFile, APlayBatNeverRunsInPlaceOfThePlayer) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  for (const char* name : {"play.bat", "PLAY.BAT", "Play.Bat"}) {
    SCOPED_TRACE(name);
    Sandbox box;
    box.addFiles({"aha.wav", "dorvix.wav", "gong.wav"});
    // Were it run, it would leave planted.txt behind.
    box.write(name, "@echo off\r\necho ran > planted.txt\r\n");
    addRecordingPlayer(box);
    PtyTerminal t(box.program());
    ASSERT_TRUE(firstRunPlaysGong(t));
    const std::vector<std::vector<std::string>> played = {
        {"aha.wav"}, {"dorvix.wav"}, {"gong.wav"}};
    EXPECT_EQ(recordedRuns(box), played);
    EXPECT_FALSE(std::filesystem::exists(box.sounds() / "planted.txt"));
    EXPECT_EQ(box.read("tarnevol.cfg"), "play\r\n");
  }
}

}  // namespace
}  // namespace soundmenu::reliability
