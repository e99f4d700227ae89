// A failure with no recovery point left: without "all.fls" the rebuild
// runs with the file list's recovery point already used, so a file that
// cannot be made or deleted ends the program. The report shows on the
// menu's screen, the program waits for a key, and after the terminal is
// given back the report is still there to read; the status is 255.
//
// Directories stand where the files should be: that stops the program even
// when the tests run as root, which a read-only directory would not.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/menu_picture.h"
#include "tests/harness/pty_terminal.h"
#include "tests/e2e/sandbox.h"

namespace soundmenu::e2e {
namespace {

bool shows(const PtyTerminal& t, const std::string& text) {
  return t.dump().find(text) != std::string::npos;
}

TEST(Failure, EndsWithStatus255AndAReportLeftOnTheTerminal) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const struct {
    const char* directory;  // made where the program wants a file
    const char* report;
  } cases[] = {
      // "dir /b > a.fls" will not write to anything but a regular file.
      {"a.fls", "soundmenu: cannot create a.fls: it is a directory"},
      // The presence check fails, and so does the rebuild's first step.
      {"all.fls", "soundmenu: cannot create all.fls: it is a directory"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.directory);
    Sandbox box;
    box.addFiles({"bell.wav"});
    box.write("tarnevol.cfg", "play\r\n");
    std::filesystem::create_directory(box.sounds() / c.directory);
    PtyTerminal t(box.program());

    ASSERT_TRUE(t.waitFor([&c](const PtyTerminal& s) { return shows(s, c.report); }))
        << t.dump();
    EXPECT_TRUE(t.alternateScreenActive());
    ASSERT_TRUE(t.waitUntilAsleep());
    EXPECT_TRUE(t.running()) << "it waits for a key before it ends";

    t.send("x");
    ASSERT_TRUE(t.waitForExit()) << t.dump();
    EXPECT_EQ(t.exitStatus(), 255);
    EXPECT_FALSE(t.alternateScreenActive()) << "the terminal is given back";
    EXPECT_TRUE(t.cursorVisible());
    EXPECT_TRUE(shows(t, c.report)) << "the report is left to read:\n" << t.dump();
  }
}

}  // namespace
}  // namespace soundmenu::e2e
