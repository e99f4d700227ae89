// soundmenu.exe in a Windows console, started from a prompt in a directory
// of sound files: the first frame on a screen buffer of its own, in the
// colours the prompt left; Enter on Exit ends it with status 0 and the
// prompt's screen back, as Ctrl-Break does; the file list is made anew
// only when asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e_windows/menu_picture.h"
#include "tests/e2e_windows/pseudo_console.h"
#include "tests/e2e_windows/sandbox.h"
#include "tests/support/start_cases.h"

namespace soundmenu::e2e_windows {
namespace {

#define REQUIRE_PROGRAM() \
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest"

TEST(Start, TheFirstFrameThenExitGivesThePromptsScreenBack) {
  REQUIRE_PROGRAM();
  Sandbox box;
  box.addFiles({"zebra.wav", "bell.wav", "01-intro.wav", "harp.voc", "readme.txt"});
  std::filesystem::create_directory(box.sounds() / "extras");
  box.write("tarnevol.cfg", "play\r\n");
  ConsoleProgram p(box.program());
  ASSERT_TRUE(settlesOn(p, kExit));
  const Picture first = p.picture();
  EXPECT_TRUE(showsHeader(first)) << first.dump();

  // Columns 10 to 18 of rows 2 to 8: the control entries, then the files
  // sorted, without their extensions; readme.txt and extras\ left out.
  const char* rows[] = {"Exit     ", "Play     ", "Replay   ", "01-intro ",
                        "bell     ", "harp     ", "zebra    "};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(first.text(2 + i, 10, 9), rows[i]) << "row " << 2 + i << "\n" << first.dump();
  for (int row = 9; row <= 25; ++row) EXPECT_EQ(first.rowText(row), fullRow("")) << "row " << row;
  EXPECT_EQ(first.attribute(3, 10), kNormal) << "only the current entry is highlighted";

  p.press(keys::kEnter);
  ASSERT_TRUE(p.waitForExit()) << p.picture().dump();
  EXPECT_EQ(p.exitCode(), 0u);
  EXPECT_TRUE(givesThePromptBack(p));
  EXPECT_TRUE(std::filesystem::exists(box.sounds() / "all.fls"));
}

TEST(Start, TakesItsColoursFromThePrompt) {
  REQUIRE_PROGRAM();
  // White on blue; bright white on bright blue, whose top bit makes the
  // highlight the steady colour instead.
  for (const WORD normal : {WORD{0x1f}, WORD{0x9f}}) {
    SCOPED_TRACE(testing::Message() << "prompt colour " << std::hex << normal);
    Sandbox box;
    box.addFiles({"bell.wav"});
    box.write("tarnevol.cfg", "play\r\n");
    ConsoleProgram p(box.program({}, normal));
    ASSERT_TRUE(settlesOn(p, kExit, Mark::Announced, normal));
    const Picture first = p.picture();
    EXPECT_TRUE(showsHeader(first, normal)) << first.dump();
    EXPECT_EQ(first.attribute(5, 10), normal) << first.dump();
    EXPECT_EQ(first.attribute(25, 80), normal) << "the screen is cleared in the normal colour";
    ASSERT_TRUE(exitsFromTheTop(p, normal));
  }
}

// Ctrl-Break in the menu ends the program as the system ends any console
// program for it, with the prompt's screen buffer, its cursor and the
// input's modes back.
TEST(Start, CtrlBreakEndsItWithThePromptsScreenBack) {
  REQUIRE_PROGRAM();
  Sandbox box;
  box.addFiles({"bell.wav"});
  box.write("tarnevol.cfg", "play\r\n");
  ConsoleProgram p(box.program());
  ASSERT_TRUE(settlesOn(p, kExit));
  p.pressCtrlBreak();
  ASSERT_TRUE(p.waitForExit()) << p.picture().dump();
  EXPECT_EQ(p.exitCode(), static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
  EXPECT_TRUE(givesThePromptBack(p));
  EXPECT_EQ(p.picture().cursor(), std::make_pair(1, 1)) << "where the prompt left it";
}

std::vector<std::string> namesOf(const cases::FileListRun& run) {
  return {std::begin(run.namesShown), std::end(run.namesShown)};
}

// Rows 5 to 7 from column 10: the names after the control entries.
std::vector<std::string> startAndExit(const Sandbox& box, std::vector<std::wstring> arguments) {
  ConsoleProgram p(box.program(std::move(arguments)));
  EXPECT_TRUE(settlesOn(p, kExit));
  std::vector<std::string> names;
  for (int row = 5; row <= 7; ++row) names.push_back(p.picture().text(row, 10, 8));
  p.press(keys::kEnter);
  EXPECT_TRUE(p.waitForExit()) << p.picture().dump();
  EXPECT_EQ(p.exitCode(), 0u);
  return names;
}

TEST(Start, ShowsFilesAddedSinceTheLastRunOnlyWhenStartedWithN) {
  REQUIRE_PROGRAM();
  Sandbox box;
  for (const std::string_view name : cases::kFilesAtFirst) box.addFiles({name});
  box.write("tarnevol.cfg", "play\r\n");
  EXPECT_EQ(startAndExit(box, {}), namesOf(cases::kFirstRun)) << cases::kFirstRun.what;

  for (const std::string_view name : cases::kFilesAtFirst)
    std::filesystem::remove(box.sounds() / widen(name));
  for (const std::string_view name : cases::kFilesAdded) box.addFiles({name});
  for (const cases::FileListRun& run : cases::kRunsAfterTheChange) {
    std::vector<std::wstring> arguments;
    if (run.argument != nullptr) arguments.push_back(widen(run.argument));
    EXPECT_EQ(startAndExit(box, arguments), namesOf(run)) << run.what;
  }
  const std::string list = box.read("all.fls");
  EXPECT_NE(list.find("cello.wav\r\nDRUM.WAV\r\n"), std::string::npos)
      << "a DOS text file, sorted:\n" << list;
}

}  // namespace
}  // namespace soundmenu::e2e_windows
