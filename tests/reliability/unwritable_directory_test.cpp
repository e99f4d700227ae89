// A directory where nothing can be written, made real with a read-only
// bind mount of the sound directory in a mount namespace of the test's own
// (root may write anywhere else). Without "all.fls" the start-up rebuild
// fails and the program ends with 255 and its report; with one, the menu
// works, and the first choice, which cannot make "kelotemp.bat", goes to the
// file list recovery point, which says so and brings the menu back; the
// second ends the program the same way. Where no mount can be made the
// test is skipped: the virtual platform's ReadOnlyDirectory tests cover the
// same paths.
#include <sys/mount.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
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

// `source` seen read-only at `target` while the object lives; the mount
// goes with the test's mount namespace in any case.
class ReadOnlyView {
 public:
  ReadOnlyView(const std::filesystem::path& source, const std::filesystem::path& target)
      : target_(target) {
    std::filesystem::create_directory(target);
    error_ = ownMountNamespace();
    if (!error_.empty()) return;
    if (mount(source.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
      error_ = std::strerror(errno);
      return;
    }
    mounted_ = true;
    if (mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0)
      error_ = std::strerror(errno);
  }
  ~ReadOnlyView() {
    if (mounted_) umount2(target_.c_str(), MNT_DETACH);
  }
  ReadOnlyView(const ReadOnlyView&) = delete;
  ReadOnlyView& operator=(const ReadOnlyView&) = delete;

  // Empty when the view is read-only; else why it could not be made.
  const std::string& error() const { return error_; }

 private:
  std::filesystem::path target_;
  bool mounted_ = false;
  std::string error_;
};

bool shows(const PtyTerminal& t, const std::string& text) {
  return t.dump().find(text) != std::string::npos;
}

struct Unwritable {
  const char* what;
  bool hasFileList;
};

TEST(UnwritableDirectory, TheRebuildThatCannotWriteEndsWith255AndItsReport) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  for (const Unwritable c : {Unwritable{"no all.fls", false}, Unwritable{"with all.fls", true}}) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.addFiles({"bell.wav", "gong.wav"});
    box.write("tarnevol.cfg", "play\r\n");
    if (c.hasFileList) box.write("all.fls", "bell.wav\r\ngong.wav\r\n");
    addRecordingPlayer(box);
    const DirectorySnapshot before = snapshot(box.sounds());
    const ReadOnlyView view(box.sounds(), rootOf(box) / "read-only");
    if (!view.error().empty()) GTEST_SKIP() << "no read-only mount: " << view.error();
    PtyOptions options = box.program();
    options.workingDirectory = rootOf(box) / "read-only";
    PtyTerminal t(options);

    if (c.hasFileList) {
      ASSERT_TRUE(settlesOn(t, kExit));
      t.send(keys::kEnd);
      ASSERT_TRUE(settlesOn(t, "gong"));
      t.send(keys::kHome);
      ASSERT_TRUE(settlesOn(t, kExit));
      t.send("b");
      ASSERT_TRUE(settlesOn(t, "bell"));
      t.send(keys::kEnter);
      // The recovery point says the failure and brings the menu back on
      // the entry chosen; a second Enter meets it again, with none armed.
      ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
        return shows(s, "soundmenu: cannot create kelotemp.bat: Read-only file system");
      })) << t.dump();
      ASSERT_TRUE(settlesOn(t, "bell"));
      t.send(keys::kEnter);
    }
    const std::string report =
        c.hasFileList ? "soundmenu: cannot create kelotemp.bat: Read-only file system"
                      : "soundmenu: cannot create all.fls: Read-only file system";
    ASSERT_TRUE(t.waitFor([&](const PtyTerminal& s) { return shows(s, report); })) << t.dump();
    ASSERT_TRUE(t.waitUntilAsleep());
    EXPECT_TRUE(t.running()) << "it waits for a key before it ends";
    t.send("x");
    ASSERT_TRUE(t.waitForExit()) << t.dump();
    EXPECT_EQ(t.exitStatus(), 255);
    EXPECT_FALSE(t.alternateScreenActive());
    EXPECT_TRUE(shows(t, report)) << "the report is left to read:\n" << t.dump();
    EXPECT_TRUE(snapshot(box.sounds()) == before) << "nothing was written";
    EXPECT_TRUE(recordedRuns(box).empty());
  }
}

}  // namespace
}  // namespace soundmenu::reliability
