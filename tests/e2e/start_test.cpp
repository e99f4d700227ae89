// The real program in a terminal: it starts in a directory of sound files,
// shows the menu, and Enter on Exit ends it with the terminal given back;
// the file list it keeps is made anew only when asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/harness/pty_terminal.h"
#include "tests/e2e/sandbox.h"
#include "tests/support/start_cases.h"

namespace soundmenu::e2e {
namespace {

// Names in both byte order and case-blind order, so either sort agrees.
void writeSoundDirectory(const Sandbox& box) {
  box.addFiles({"zebra.wav", "BELL.WAV", "01-intro.wav", "Drum-Roll.wav", "harp.voc",
                "readme.txt"});
  std::filesystem::create_directory(box.sounds() / "extras");
  box.write("tarnevol.cfg", "play\r\n");
}

TEST(Start, ShowsTheMenuAndExitsOnEnter) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  writeSoundDirectory(box);
  PtyTerminal t(box.program());
  ASSERT_TRUE(settlesOn(t, kExit));
  EXPECT_TRUE(showsHeader(t));

  // Columns 10 to 18 of rows 2 to 9: the control entries, then the files
  // sorted, lower-cased and without their extensions.
  const char* rows[] = {"Exit     ", "Play     ", "Replay   ", "01-intro ",
                        "bell     ", "drum-roll", "harp     ", "zebra    "};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(t.textAt(2 + i, 10, 9), rows[i]) << "row " << 2 + i << "\n" << t.dump();
  EXPECT_EQ(t.textAt(10, 1, 80), std::string(80, ' ')) << "readme.txt and extras/ are left out";
  EXPECT_EQ(t.cursor(), std::make_pair(2, 10));
  EXPECT_TRUE(t.cursorVisible());
  EXPECT_TRUE(t.alternateScreenActive());

  t.send(keys::kEnter);
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 0);
  EXPECT_TRUE(t.alternateScreenWasUsed());
  EXPECT_FALSE(t.alternateScreenActive()) << "the terminal is given back";
  EXPECT_TRUE(t.cursorVisible());
  EXPECT_TRUE(std::filesystem::exists(box.sounds() / "all.fls"));
}

// Rows 5 to 7 from column 10: the names after the control entries.
std::vector<std::string> namesShown(PtyTerminal& t) {
  std::vector<std::string> names;
  for (int row = 5; row <= 7; ++row) names.push_back(t.textAt(row, 10, 8));
  return names;
}

std::vector<std::string> namesOf(const cases::FileListRun& run) {
  return {std::begin(run.namesShown), std::end(run.namesShown)};
}

std::vector<std::string> startAndExit(const Sandbox& box, std::vector<std::string> arguments) {
  PtyTerminal t(box.program(std::move(arguments)));
  EXPECT_TRUE(settlesOn(t, kExit));
  std::vector<std::string> names = namesShown(t);
  t.send(keys::kEnter);
  EXPECT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 0);
  return names;
}

TEST(Start, HelpAndVersionArePrintedWithoutTakingTheTerminal) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const struct {
    const char* argument;
    const char* shown;  // the help is longer than the terminal: its end
  } cases[] = {{"--help", "Exit status: 0 after Exit, 255 after a failure."},
               {"--version", "soundmenu "}};
  for (const auto& c : cases) {
    Sandbox box;
    PtyTerminal t(box.program({c.argument}));
    ASSERT_TRUE(t.waitForExit()) << t.dump();
    EXPECT_EQ(t.exitStatus(), 0) << c.argument;
    EXPECT_NE(t.dump().find(c.shown), std::string::npos) << t.dump();
    EXPECT_FALSE(t.alternateScreenWasUsed()) << c.argument;
    EXPECT_FALSE(std::filesystem::exists(box.sounds() / "all.fls")) << c.argument;
  }
}

TEST(Start, ShowsFilesAddedSinceTheLastRunOnlyWhenStartedWithN) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  for (const std::string_view name : cases::kFilesAtFirst) box.addFiles({name});
  box.write("tarnevol.cfg", "play\r\n");
  EXPECT_EQ(startAndExit(box, {}), namesOf(cases::kFirstRun)) << cases::kFirstRun.what;

  for (const std::string_view name : cases::kFilesAtFirst)
    std::filesystem::remove(box.sounds() / name);
  for (const std::string_view name : cases::kFilesAdded) box.addFiles({name});
  for (const cases::FileListRun& run : cases::kRunsAfterTheChange) {
    std::vector<std::string> arguments;
    if (run.argument != nullptr) arguments.emplace_back(run.argument);
    EXPECT_EQ(startAndExit(box, arguments), namesOf(run)) << run.what;
  }
  // The listing's own file was made before the listing, as under DOS.
  EXPECT_EQ(box.read("all.fls"), "a.fls\r\ncello.wav\r\nDRUM.WAV\r\ntarnevol.cfg\r\n");
  EXPECT_FALSE(std::filesystem::exists(box.sounds() / "a.fls"));
}

}  // namespace
}  // namespace soundmenu::e2e
