// "tarnevol.cfg" and "tarnevol.txt" of garbage, of zero length, or
// unreadable. Running as root, a file of mode 000 is still read: a
// directory stands where the file should be instead (the virtual platform's
// tests cover a file that cannot be opened, tests/reliability/
// virtual_faults_test.cpp).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/reliability/pty_world.h"

namespace soundmenu::reliability {
namespace {

using e2e::kExit;
using e2e::kPlay;
using e2e::settlesOn;
namespace keys = e2e::keys;

bool showsChoice(const PtyTerminal& t) {
  return t.rowText(12).starts_with(" 3 = nusound");
}

bool showsQuestion(const PtyTerminal& t) {
  return t.rowText(15).starts_with(" Press y to use this sound player");
}

// The set-up throws away keys typed before each wait: answer once it waits.
void answer(PtyTerminal& t, const char* key) {
  ASSERT_TRUE(t.waitUntilAsleep()) << t.dump();
  t.send(key);
}

// Player 1 tried on both test sounds and kept.
void chooseThePlayPlayer(PtyTerminal& t) {
  ASSERT_TRUE(t.waitFor(showsChoice)) << t.dump();
  answer(t, "1");
  ASSERT_TRUE(t.waitFor(showsQuestion)) << t.dump();
  answer(t, "y");
}

// The menu works: a choice is played, and Exit ends with 0.
void playGongAndExit(PtyTerminal& t, const Sandbox& box, bool playerRecords) {
  t.send("g");
  ASSERT_TRUE(settlesOn(t, "gong"));
  t.send(keys::kEnter);
  ASSERT_TRUE(settlesOn(t, kPlay));
  t.send(keys::kEnter);
  ASSERT_TRUE(menuIsBack(t));
  if (playerRecords) {
    ASSERT_FALSE(recordedRuns(box).empty());
    EXPECT_EQ(recordedRuns(box).back(), std::vector<std::string>{"gong.wav"});
  }
  t.send(keys::kEnter);
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 0);
}

void fillSoundDirectory(const Sandbox& box) {
  box.addFiles({"aha.wav", "dorvix.wav", "gong.wav"});
  addRecordingPlayer(box);
}

TEST(BrokenPlayerChoice, GarbageIsTakenAsTheCommandItsFirstItemSaysAndTheMenuWorks) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  fillSoundDirectory(box);
  box.write("tarnevol.cfg", garbage(4096, 11));
  PtyTerminal t(box.program());
  // Not a player the set-up offers: shown and asked about first.
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return s.dump().find("use it? y/n") != std::string::npos;
  })) << t.dump();
  ASSERT_TRUE(t.waitUntilAsleep());
  t.send("y");
  ASSERT_TRUE(settlesOn(t, kExit));
  // No player by that name: the play list run only leaves a message.
  playGongAndExit(t, box, false);
  EXPECT_TRUE(recordedRuns(box).empty());
}

TEST(BrokenPlayerChoice, EmptyFileLeadsToTheSetUpWhichWritesItAnew) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  fillSoundDirectory(box);
  box.write("tarnevol.cfg", "");
  PtyTerminal t(box.program());
  chooseThePlayPlayer(t);
  ASSERT_TRUE(settlesOn(t, kExit));
  EXPECT_EQ(box.read("tarnevol.cfg"), "play\r\n");
  playGongAndExit(t, box, true);
}

TEST(BrokenPlayerChoice, UnreadableLeadsToTheSetUpWhoseWriteThenEndsTheProgram) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  fillSoundDirectory(box);
  std::filesystem::create_directory(box.sounds() / "tarnevol.cfg");
  PtyTerminal t(box.program());
  chooseThePlayPlayer(t);
  // No recovery point is armed while the set-up writes its choice.
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return s.dump().find("cannot create tarnevol.cfg") != std::string::npos;
  })) << t.dump();
  answer(t, "x");
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 255);
  EXPECT_FALSE(t.alternateScreenActive());
}

struct BrokenText {
  const char* what;
  bool directory;       // a directory stands where the file should be
  std::string bytes;    // else the file's bytes
  bool shown;           // the text is shown, and waits for a key
};

TEST(BrokenInformationText, IsShownAsTextOrSkippedAndTheMenuFollows) {
  ASSERT_FALSE(e2e::programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  const BrokenText cases[] = {
      {"garbage", false, garbage(8192, 5) + "\r\nlast line\r\n", true},
      {"zero length", false, "", false},
      {"a directory", true, "", false},
  };
  for (const BrokenText& c : cases) {
    SCOPED_TRACE(c.what);
    Sandbox box;
  fillSoundDirectory(box);
    if (c.directory)
      std::filesystem::create_directory(box.sounds() / "tarnevol.txt");
    else
      box.write("tarnevol.txt", c.bytes);
    PtyTerminal t(box.program());
    chooseThePlayPlayer(t);
    if (c.shown) {
      ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
        return s.rowText(25).find(" Press any key") != std::string::npos;
      })) << t.dump();
      EXPECT_TRUE(t.alternateScreenActive()) << "no byte of the text may switch the screen";
      answer(t, "x");
    }
    ASSERT_TRUE(settlesOn(t, kExit));
    playGongAndExit(t, box, true);
  }
}

}  // namespace
}  // namespace soundmenu::reliability
