// Files whose names differ only in case (Song.wav, SONG.wav, song.WAV) are
// one entry name each in the menu; the play list line of each must name
// its own file, or all three play the one that the case-blind look-up
// finds first. A name alone in its case keeps the line it always had.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::kPlay;
using e2e::settlesOn;
namespace keys = e2e::keys;

TEST(CaseTwins, EachEntryPlaysItsOwnFile) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"Song.wav", "SONG.wav", "song.WAV", "GONG.WAV"});
  box.write("tarnevol.cfg", "play\r\n");
  addRecordingPlayer(box);
  PtyTerminal t(box.program({"/n"}));
  ASSERT_TRUE(settlesOn(t, kExit)) << t.dump();
  // gong, then the three songs one after the other: back to the one chosen
  // last, and one line down.
  t.send("g");
  ASSERT_TRUE(settlesOn(t, "gong"));
  t.send(keys::kEnter);
  ASSERT_TRUE(settlesOn(t, kPlay));
  t.send("s");
  ASSERT_TRUE(settlesOn(t, "song"));
  for (int twin = 0; twin < 3; ++twin) {
    if (twin > 0) {
      t.send("\\");
      ASSERT_TRUE(settlesOn(t, "song"));
      t.send(keys::kDown);
      ASSERT_TRUE(settlesOn(t, "song", e2e::Mark::Quiet));
    }
    t.send(keys::kEnter);
    ASSERT_TRUE(settlesOn(t, kPlay));
  }
  t.send(keys::kEnter);
  ASSERT_TRUE(menuIsBack(t));
  ASSERT_TRUE(e2e::exitsFromTheTop(t));

  std::vector<std::vector<std::string>> played = recordedRuns(box);
  ASSERT_EQ(played.size(), 4u) << box.read("kelotemp.bat");
  EXPECT_EQ(played[0], std::vector<std::string>{"GONG.WAV"}) << "found whatever its case";
  std::sort(played.begin() + 1, played.end());
  const std::vector<std::vector<std::string>> songs = {{"SONG.wav"}, {"Song.wav"}, {"song.WAV"}};
  EXPECT_EQ(std::vector(played.begin() + 1, played.end()), songs) << box.read("kelotemp.bat");
  EXPECT_TRUE(box.read("kelotemp.bat").starts_with("@echo off\r\nplay gong.wav > nul\r\n"))
      << "a name alone in its case is written as the entry";
}

}  // namespace
}  // namespace soundmenu::reliability
