// A choice that cannot be written to the play list: "kelotemp.bat" is
// something the program cannot make. The failure is said on the bottom
// row, the file list made by hand is loaded again as it is, never rebuilt
// over, and the cursor comes back on the entry chosen, so that the next
// Enter does not end the program unheard.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::settlesOn;
namespace keys = e2e::keys;

// By hand: not sorted, and a name that is not in the directory.
constexpr const char* kHandMade = "gong.wav\r\nbell.wav\r\nlater.wav\r\n";

struct Unmakeable {
  const char* what;
  std::function<void(const Sandbox&)> plant;
};

TEST(FailedChoice, IsSaidAndLeavesTheHandMadeFileListAndTheCursor) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const Unmakeable cases[] = {
      {"a directory",
       [](const Sandbox& box) { std::filesystem::create_directory(box.sounds() / "kelotemp.bat"); }},
      {"a named pipe",
       [](const Sandbox& box) {
         std::filesystem::path p = box.sounds() / "kelotemp.bat";
         ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0);
       }},
  };
  for (const Unmakeable& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
    box.addFiles({"bell.wav", "gong.wav"});
    box.write("tarnevol.cfg", "play\r\n");
    box.write("all.fls", kHandMade);
    addRecordingPlayer(box);
    c.plant(box);
    PtyTerminal t(box.program());
    ASSERT_TRUE(settlesOn(t, kExit)) << t.dump();
    t.send("b");
    ASSERT_TRUE(settlesOn(t, "bell"));
    t.send(keys::kEnter);
    const std::string said = std::string("soundmenu: cannot create kelotemp.bat: it is ") + c.what;
    ASSERT_TRUE(t.waitFor([&](const PtyTerminal& s) {
      return s.rowText(25).starts_with(said);
    })) << t.dump();
    ASSERT_TRUE(settlesOn(t, "bell")) << "back on the entry chosen, not on Exit:\n" << t.dump();
    EXPECT_EQ(box.read("all.fls"), kHandMade) << "the hand-made file list is kept";
    // The menu works on; Exit is still one deliberate move away.
    t.send("g");
    ASSERT_TRUE(settlesOn(t, "gong"));
    EXPECT_TRUE(t.rowText(25).starts_with(said)) << "the line stays to be read again";
    ASSERT_TRUE(e2e::exitsFromTheTop(t));
    EXPECT_EQ(box.read("all.fls"), kHandMade);
    EXPECT_TRUE(recordedRuns(box).empty());
  }
}

}  // namespace
}  // namespace soundmenu::reliability
