// The program's own files hard-linked from another directory, as
// `cp -al sounds sounds.bak` leaves them: every one that the program
// writes is made afresh under its name, so the other name keeps its bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

struct OwnFile {
  const char* name;
  const char* bytes;  // as the copy holds them
};

TEST(HardLinks, EveryOwnFileWrittenLeavesItsOtherNameAlone) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const OwnFile files[] = {
      {"all.fls", "hand.wav\r\nmade.wav\r\n"},       // rebuilt by /n
      {"a.fls", "left over\r\n"},                     // the rebuild's listing
      {"kelotemp.bat", "@echo off\r\nplay old.wav > nul\r\n"},  // the first choice
      {"tarnevol.cfg", ""},                           // empty: the set-up writes it
  };
  Sandbox box;
  box.addFiles({"aha.wav", "dorvix.wav", "gong.wav"});
  addRecordingPlayer(box);
  const std::filesystem::path copy = rootOf(box) / "sounds.bak";
  std::filesystem::create_directory(copy);
  for (const OwnFile& f : files) {
    box.write(f.name, f.bytes);
    std::filesystem::create_hard_link(box.sounds() / f.name, copy / f.name);
  }

  PtyTerminal t(box.program({"/n"}));
  ASSERT_TRUE(firstRunPlaysGong(t));

  for (const OwnFile& f : files) {
    SCOPED_TRACE(f.name);
    EXPECT_EQ(e2e::readFile(copy / f.name), f.bytes) << "the other name keeps its bytes";
  }
  EXPECT_EQ(box.read("tarnevol.cfg"), "play\r\n");
  EXPECT_EQ(box.read("kelotemp.bat"), "@echo off\r\nplay gong.wav > nul\r\n");
  EXPECT_NE(box.read("all.fls").find("gong.wav"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(box.sounds() / "a.fls"));
}

}  // namespace
}  // namespace soundmenu::reliability
