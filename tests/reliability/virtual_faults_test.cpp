// The faults the real machine will not make for a test run as root: a
// directory where nothing can be written, and files that exist but cannot
// be opened. The whole program runs on the virtual platform, keys typed a
// second apart as a user would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/program.h"
#include "platform/virtual/virtual_platform.h"
#include "tests/playback/typed_keys.h"

namespace soundmenu {
namespace {

using testing::typeKeys;

const std::string kEnd = std::string(1, '\0') + 'O';
const std::string kHome = std::string(1, '\0') + 'G';

bool announced(const VirtualPlatform& p, const std::string& entry) {
  return std::find(p.consoleOutput.begin(), p.consoleOutput.end(), "  " + entry) !=
         p.consoleOutput.end();
}

int runWholeProgram(VirtualPlatform& p) {
  try {
    return runProgram(p, "");
  } catch (const ScriptEnded&) {
    ADD_FAILURE() << "the program waits for more keys";
    return -1;
  }
}

TEST(ReadOnlyDirectory, WithoutAFileListTheStartUpRebuildEndsTheProgram) {
  VirtualPlatform p;
  p.files["tarnevol.cfg"] = "play\r\n";
  p.files["GONG.WAV"] = "";
  p.readOnly = true;
  EXPECT_EQ(runWholeProgram(p), 255);
  ASSERT_EQ(p.reports.size(), 1u);
  EXPECT_NE(p.reports[0].find("cannot create all.fls"), std::string::npos) << p.reports[0];
  EXPECT_EQ(p.commandLines, std::vector<std::string>{"cls"});
}

TEST(ReadOnlyDirectory, WithAFileListTheMenuWorksUntilTheFirstChoiceRebuildsAndEnds) {
  VirtualPlatform p;
  p.files["tarnevol.cfg"] = "play\r\n";
  p.files["all.fls"] = "BELL.WAV\r\nGONG.WAV\r\n";
  p.readOnly = true;
  typeKeys(p, {kEnd, kHome, "g", "\r"});
  EXPECT_EQ(runWholeProgram(p), 255);
  EXPECT_TRUE(announced(p, "gong")) << "the menu worked before the choice";
  // "kelotemp.bat" could not be made: the file list recovery point took
  // that silently and its rebuild, with none armed, ended the program.
  ASSERT_EQ(p.reports.size(), 1u);
  EXPECT_NE(p.reports[0].find("cannot create all.fls"), std::string::npos) << p.reports[0];
  EXPECT_FALSE(p.hasFile("kelotemp.bat"));
}

TEST(UnopenableFiles, APlayerChoiceThatCannotBeOpenedLeadsToTheSetUp) {
  VirtualPlatform p;
  p.files["tarnevol.cfg"] = "plany\r\n";
  p.files["all.fls"] = "GONG.WAV\r\n";
  p.failOpenRead.insert("tarnevol.cfg");
  typeKeys(p, {"1", "y", "g", "\r", "\r", "\r"});  // player 1, keep it; gong, Play; Exit
  EXPECT_EQ(runWholeProgram(p), 0);
  EXPECT_EQ(p.files["tarnevol.cfg"], "play\r\n");
  const std::vector<std::vector<std::string>> played = {
      {"play", "aha.wav"}, {"play", "dorvix.wav"}, {"play", "gong.wav"}};
  EXPECT_EQ(p.spawned, played);
}

TEST(UnopenableFiles, AnInformationTextThatCannotBeOpenedIsSkipped) {
  VirtualPlatform p;
  p.files["tarnevol.txt"] = "never shown\r\n";
  p.files["all.fls"] = "GONG.WAV\r\n";
  p.failOpenRead.insert("tarnevol.txt");
  typeKeys(p, {"1", "y", "g", "\r", "\r", "\r"});
  EXPECT_EQ(runWholeProgram(p), 0);
  for (const std::string& written : p.consoleOutput)
    EXPECT_EQ(written.find("never shown"), std::string::npos);
  EXPECT_TRUE(announced(p, "gong"));
  EXPECT_EQ(p.spawned.back(), (std::vector<std::string>{"play", "gong.wav"}));
}

TEST(FullDisk, KeepsEveryLineWrittenBeforeItFilled) {
  VirtualPlatform p;
  p.files["tarnevol.cfg"] = "play\r\n";
  p.files["all.fls"] = "BELL.WAV\r\nGONG.WAV\r\nHARP.WAV\r\n";
  // Room for "@echo off" and two lines of 21 bytes, not for a third.
  p.diskFreeBytes = 11 + 2 * 21 + 10;
  typeKeys(p, {"b", "\r", "g", "\r", "h", "\r"});
  EXPECT_EQ(runWholeProgram(p), 255);
  EXPECT_EQ(p.files["kelotemp.bat"], "@echo off\r\nplay bell.wav > nul\r\nplay gong.wav > nul\r\n");
  EXPECT_EQ(p.reports.size(), 1u);
}

}  // namespace
}  // namespace soundmenu
