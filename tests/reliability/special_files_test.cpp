// Named pipes where the program's own files should be. Opening one would
// wait for a writer or a reader that never comes; the program must treat
// it as a file it cannot open instead, and go on as for any such file.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::settlesOn;
namespace keys = e2e::keys;

TEST(NamedPipes, ArePassedOverAsFilesThatCannotBeOpened) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const struct {
    const char* name;
    bool setUp;          // the player set-up runs first
    const char* report;  // the failure that ends the program; none: the menu
  } cases[] = {
      // Read as missing, so the set-up runs; with no recovery point armed,
      // its write of the choice ends the program.
      {"tarnevol.cfg", true, "cannot create tarnevol.cfg"},
      {"tarnevol.txt", true, nullptr},
      {"kelotemp.bat", false, nullptr},
      // The presence check fails, so the rebuild runs with no recovery
      // point left, and it cannot make the file.
      {"all.fls", false, "cannot create all.fls"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox box;
    box.addFiles({"aha.wav", "dorvix.wav", "gong.wav"});
    if (std::string(c.name) != "tarnevol.cfg") box.write("tarnevol.cfg", "play\r\n");
    // With a file list at start, its recovery point stays armed.
    if (std::string(c.name) != "all.fls") box.write("all.fls", "aha.wav\r\ndorvix.wav\r\ngong.wav\r\n");
    if (c.setUp) std::filesystem::remove(box.sounds() / "tarnevol.cfg");
    addRecordingPlayer(box);
    ASSERT_EQ(mkfifo((box.sounds() / c.name).c_str(), 0644), 0);
    PtyTerminal t(box.program());
    if (c.setUp) {
      ASSERT_TRUE(chooseThePlayerPlay(t));
    }
    if (c.report != nullptr) {
      ASSERT_TRUE(t.waitFor([&c](const PtyTerminal& s) { return shows(s, c.report); }))
          << t.dump();
      ASSERT_TRUE(t.waitUntilAsleep());
      t.send("x");
      ASSERT_TRUE(t.waitForExit()) << t.dump();
      EXPECT_EQ(t.exitStatus(), 255);
      continue;
    }
    ASSERT_TRUE(settlesOn(t, kExit));
    t.send("g");
    ASSERT_TRUE(settlesOn(t, "gong"));
    t.send(keys::kEnter);
    if (std::string(c.name) == "kelotemp.bat") {
      // It cannot be made: that is said, the list is loaded again and the
      // cursor comes back on the entry chosen.
      ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
        return shows(s, "soundmenu: cannot create kelotemp.bat: it is a named pipe");
      })) << t.dump();
      ASSERT_TRUE(settlesOn(t, "gong"));
      t.send(keys::kHome);
      ASSERT_TRUE(settlesOn(t, kExit));
    } else {
      ASSERT_TRUE(settlesOn(t, e2e::kPlay));
      t.send(keys::kEnter);
      ASSERT_TRUE(menuIsBack(t));
      EXPECT_EQ(recordedRuns(box).back(), std::vector<std::string>{"gong.wav"});
    }
    t.send(keys::kEnter);
    ASSERT_TRUE(t.waitForExit()) << t.dump();
    EXPECT_EQ(t.exitStatus(), 0);
  }
}

}  // namespace
}  // namespace soundmenu::reliability
