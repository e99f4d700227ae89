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
  // The missing file list is the usual first start, not part of the report.
  EXPECT_EQ(p.reports[0], "soundmenu: cannot create all.fls");
  EXPECT_EQ(p.commandLines, std::vector<std::string>{"cls"});
}

TEST(ReadOnlyDirectory, WithAFileListTheFirstChoiceIsSaidAndTheSecondEnds) {
  VirtualPlatform p;
  p.files["tarnevol.cfg"] = "play\r\n";
  p.files["all.fls"] = "BELL.WAV\r\nGONG.WAV\r\n";
  p.readOnly = true;
  typeKeys(p, {kEnd, kHome, "g", "\r", "\r"});
  EXPECT_EQ(runWholeProgram(p), 255);
  EXPECT_TRUE(announced(p, "gong")) << "the menu worked before the choice";
  // "kelotemp.bat" could not be made: the file list recovery point said so
  // and loaded the list again, cursor on gong; with none armed any more,
  // the same failure of the second Enter ended the program.
  const auto said = std::find_if(p.consoleOutput.begin(), p.consoleOutput.end(),
                                 [](const std::string& w) {
                                   return w.starts_with("soundmenu: cannot create kelotemp.bat");
                                 });
  ASSERT_NE(said, p.consoleOutput.end());
  EXPECT_EQ(std::find(said, p.consoleOutput.end(), "  gong") == p.consoleOutput.end(), false)
      << "the cursor came back on the entry chosen";
  ASSERT_EQ(p.reports.size(), 1u);
  EXPECT_EQ(p.reports[0], "soundmenu: cannot create kelotemp.bat");
  EXPECT_EQ(p.files["all.fls"], "BELL.WAV\r\nGONG.WAV\r\n") << "the file list was not rebuilt";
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
  // The third choice does not fit and is said; the fourth ends it.
  typeKeys(p, {"b", "\r", "g", "\r", "h", "\r", "\r"});
  EXPECT_EQ(runWholeProgram(p), 255);
  EXPECT_EQ(p.files["kelotemp.bat"], "@echo off\r\nplay bell.wav > nul\r\nplay gong.wav > nul\r\n");
  EXPECT_EQ(p.files["all.fls"], "BELL.WAV\r\nGONG.WAV\r\nHARP.WAV\r\n");
  ASSERT_EQ(p.reports.size(), 1u);
  EXPECT_EQ(p.reports[0], "soundmenu: disk full writing kelotemp.bat");
}

struct PlantedLink {
  const char* name;     // the program's own file, a link someone planted
  const char* command;  // the command line text
  std::initializer_list<std::string> keys;
};

// Each link is a create that fails: the recovery point armed at the time
// takes it, and when none is left the report names the file and what it
// is. What the link stands for is never written.
TEST(PlantedLinks, EachIsAFailedCreateRoutedLikeAnyOther) {
  const PlantedLink cases[] = {
      // Read as missing, so the set-up runs, and its write has no recovery.
      {"tarnevol.cfg", "", {"1", "y"}},
      // The first choice rebuilds the list, the second ends the program.
      {"kelotemp.bat", "", {"g", "\r", "g", "\r"}},
      // Made by the rebuild: the first failure rebuilds again.
      {"all.fls", "/n", {}},
      {"a.fls", "/n", {}},
  };
  for (const PlantedLink& c : cases) {
    SCOPED_TRACE(c.name);
    VirtualPlatform p;
    p.files = {{"GONG.WAV", ""}, {"aha.wav", ""}, {"dorvix.wav", ""}};
    if (std::string(c.name) != "tarnevol.cfg") p.files["tarnevol.cfg"] = "play\r\n";
    p.files["all.fls"] = "GONG.WAV\r\n";
    if (std::string(c.name) != "tarnevol.cfg") p.files[c.name] = "someone's own lines\r\n";
    p.links.insert(c.name);
    typeKeys(p, c.keys);
    const auto untouched = p.files.find(c.name) != p.files.end() ? p.files[c.name] : "";
    int status = -1;
    try {
      status = runProgram(p, c.command);
    } catch (const ScriptEnded&) {
      ADD_FAILURE() << "the program waits for more keys";
    }
    EXPECT_EQ(status, 255);
    EXPECT_EQ(p.reports,
              std::vector<std::string>{"soundmenu: cannot create " + std::string(c.name) +
                                       ": it is a symbolic link"});
    if (std::string(c.name) == "tarnevol.cfg") {
      EXPECT_FALSE(p.hasFile("tarnevol.cfg"));
    } else {
      EXPECT_EQ(p.files[c.name], untouched);
    }
  }
}

}  // namespace
}  // namespace soundmenu
