// A failure with no recovery point left: without "all.fls" the rebuild
// runs with the file list's recovery point already used, so a file that
// cannot be made ends the program. The report shows on the menu's screen,
// the program waits for a key, and after the prompt's screen is back the
// report is there to read; the exit code is 255.
//
// A directory stands where the file should be.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e_windows/menu_picture.h"
#include "tests/e2e_windows/pseudo_console.h"
#include "tests/e2e_windows/sandbox.h"

namespace soundmenu::e2e_windows {
namespace {

TEST(Failure, EndsWithStatus255AndAReportLeftOnTheScreen) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  for (const char* directory : {"a.fls", "all.fls"}) {
    SCOPED_TRACE(directory);
    Sandbox box;
    box.addFiles({"bell.wav"});
    box.write("tarnevol.cfg", "play\r\n");
    std::filesystem::create_directory(box.sounds() / directory);
    ConsoleProgram p(box.program());

    const std::string report = std::string("soundmenu: cannot create ") + directory;
    const auto reported = [&report](const Picture& s) { return s.contains(report); };
    ASSERT_TRUE(waitsWith(p, reported));
    EXPECT_TRUE(p.running()) << "it waits for a key before it ends";

    p.type("x");
    ASSERT_TRUE(p.waitForExit()) << p.picture().dump();
    EXPECT_EQ(p.exitCode(), 255u);
    EXPECT_TRUE(givesThePromptBack(p));
    EXPECT_TRUE(reported(p.picture())) << "the report is left to read\n" << p.picture().dump();
  }
}

// Ctrl-Break instead of the key: the report is left to read all the same.
TEST(Failure, CtrlBreakAtTheReportLeavesItOnThePromptsScreen) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"bell.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  std::filesystem::create_directory(box.sounds() / "all.fls");
  ConsoleProgram p(box.program());
  const auto reported = [](const Picture& s) { return s.contains("soundmenu: cannot create all.fls"); };
  ASSERT_TRUE(waitsWith(p, reported));
  p.pressCtrlBreak();
  ASSERT_TRUE(p.waitForExit()) << p.picture().dump();
  EXPECT_EQ(p.exitCode(), static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
  EXPECT_TRUE(givesThePromptBack(p));
  EXPECT_TRUE(reported(p.picture())) << p.picture().dump();
}

}  // namespace
}  // namespace soundmenu::e2e_windows
