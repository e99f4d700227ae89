// What would run for ever or unguarded: a batch file that chains to itself,
// and a directory without read permission, which cannot be opened to be
// locked against a second copy.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::kPlay;
using e2e::kReplay;
using e2e::settlesOn;
namespace keys = e2e::keys;

TEST(ChainedBatchFiles, OneThatNamesItselfIsStoppedWithAMessage) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  for (const char* list : {"@echo off\r\nkelotemp.bat\r\n",
                           "@echo off\r\nother.bat\r\n"}) {
    SCOPED_TRACE(list);
    Sandbox box;
    box.addFiles({"gong.wav"});
    box.write("tarnevol.cfg", "play\r\n");
    box.write("all.fls", "gong.wav\r\n");
    box.write("kelotemp.bat", list);
    box.write("other.bat", "kelotemp.bat\r\n");  // and back again
    addRecordingPlayer(box);
    PtyTerminal t(box.program());
    ASSERT_TRUE(settlesOn(t, kExit)) << t.dump();
    t.send(keys::kDown);
    ASSERT_TRUE(settlesOn(t, kPlay, e2e::Mark::Quiet));
    t.send(keys::kDown);
    ASSERT_TRUE(settlesOn(t, kReplay, e2e::Mark::Quiet));
    t.send(keys::kEnter);
    // Not a line the program writes: it is asked about first.
    ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) { return shows(s, "run it? y/n"); }))
        << t.dump();
    ASSERT_TRUE(t.waitUntilAsleep());
    t.send("y");
    ASSERT_TRUE(menuIsBack(t));
    // Said on the screen the menu then covers.
    EXPECT_NE(t.output().find("soundmenu: kelotemp.bat: stopped after 100 batch files chained"),
              std::string::npos)
        << t.dump();
    ASSERT_TRUE(e2e::exitsFromTheTop(t));
  }
}

// Root reads every directory: the copies run as nobody, in a directory of
// root's that others may write and enter but not read (0333).
TEST(OneCopy, ADirectoryWithoutReadPermissionIsLockedAllTheSame) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"gong.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  box.write("all.fls", "gong.wav\r\n");
  const std::filesystem::path runtime = rootOf(box) / "run";
  std::filesystem::create_directory(runtime);
  PtyOptions options = box.program();
  options.environment.emplace_back("XDG_RUNTIME_DIR", runtime.string());
  if (::geteuid() == 0) {
    if (::access("/usr/bin/setpriv", X_OK) != 0) GTEST_SKIP() << "no setpriv to run as nobody";
    ASSERT_EQ(::chown(runtime.c_str(), 65534, 65534), 0);
    ASSERT_EQ(::chmod(rootOf(box).c_str(), 0711), 0);
    options.argv.insert(options.argv.begin(), {"/usr/bin/setpriv", "--reuid=65534",
                                               "--regid=65534", "--clear-groups", "--"});
  }
  ASSERT_EQ(::chmod(box.sounds().c_str(), 0333), 0);
  PtyTerminal first(options);
  ASSERT_TRUE(settlesOn(first, kExit)) << first.dump();
  PtyTerminal second(options);
  ASSERT_TRUE(second.waitForExit()) << second.dump();
  EXPECT_EQ(second.exitStatus(), 255);
  EXPECT_TRUE(second.output().starts_with("soundmenu: another soundmenu is using this directory"))
      << second.output();
  ASSERT_TRUE(e2e::exitsFromTheTop(first));
  ::chmod(box.sounds().c_str(), 0755);
}

}  // namespace
}  // namespace soundmenu::reliability
