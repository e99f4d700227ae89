// The first run in a directory: no player has been chosen, so the program
// offers the players, has the one picked play the two test sounds, keeps it
// on y, shows the information text scrolling up from the bottom row, and
// only then builds the file list and shows the menu.
#include <gtest/gtest.h>

#include "tests/e2e/keys.h"
#include "tests/e2e/menu_picture.h"
#include "tests/harness/pty_terminal.h"
#include "tests/e2e/sandbox.h"
#include "tests/e2e/typed_keys.h"
#include "tests/support/first_run_cases.h"

namespace soundmenu::e2e {
namespace {

using cases::kBothTestSounds;
using cases::kChoice;
using cases::kInformation;
using cases::kQuestion;

bool showsQuestion(const PtyTerminal& t) {
  return t.rowText(15) == fullRow(kQuestion[0]) && t.rowText(16) == fullRow(kQuestion[1]);
}

bool questionWiped(const PtyTerminal& t) {
  return t.rowText(15) == fullRow("") && t.rowText(16) == fullRow("");
}

// The set-up throws away keys typed before each of its waits begins (they
// may have been meant for a test sound): answer once it waits.
void answer(PtyTerminal& t, const char* key) {
  ASSERT_TRUE(t.waitUntilAsleep()) << t.dump();
  t.send(key);
}

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

TEST(FirstRun, ChoosesThePlayerShowsTheInformationTextThenTheMenu) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"aha.wav", "dorvix.wav", "zebra.wav"});
  box.write("tarnevol.txt", std::string(kInformation[0]) + "\r\n" + kInformation[1] + "\r\n" +
                                kInformation[2] + "\r\n");
  box.addPlayer("play");
  PtyTerminal t(box.program());

  // The choice, and nothing else, on a blank screen; the cursor stays
  // hidden until the menu.
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) { return s.rowText(12) == fullRow(kChoice[4]); }))
      << t.dump();
  for (int row = 1; row <= 25; ++row) {
    const bool choiceRow = row >= 8 && row <= 12;
    EXPECT_EQ(t.rowText(row), fullRow(choiceRow ? kChoice[row - 8] : "")) << "row " << row;
  }
  EXPECT_FALSE(t.cursorVisible());

  // A key other than 1 to 3 writes the choice again and plays nothing.
  std::size_t mark = 0;
  for (const cases::TypedKey& other : cases::kNotAChoice) {
    const std::string key = keyOf(other).bytes;
    mark = t.output().size();
    answer(t, key.c_str());
    EXPECT_TRUE(t.waitForOutput(kChoice[0], mark)) << "after key " << ::testing::PrintToString(key);
  }

  // 1 tries "play" on both test sounds, then asks.
  answer(t, "1");
  ASSERT_TRUE(t.waitFor(showsQuestion)) << t.dump();
  EXPECT_EQ(box.playerLog(), kBothTestSounds) << "the keys before 1 played nothing";

  // n goes back to the choice, which wipes the question first.
  answer(t, "n");
  ASSERT_TRUE(t.waitFor(questionWiped)) << t.dump();
  EXPECT_EQ(t.rowText(8), fullRow(kChoice[0]));
  answer(t, "1");
  ASSERT_TRUE(t.waitFor(showsQuestion)) << t.dump();
  EXPECT_EQ(box.playerLog(), repeated(kBothTestSounds, 2));

  // F1 plays both sounds again and asks again.
  mark = t.output().size();
  answer(t, keys::kF1);
  ASSERT_TRUE(t.waitForOutput(kQuestion[1], mark)) << t.dump();
  EXPECT_EQ(box.playerLog(), repeated(kBothTestSounds, 3));

  // y keeps the player and shows the information text: each line written
  // on row 25 and scrolled up by the next, then the prompt at column 5.
  answer(t, "y");
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) { return s.textAt(25, 5, 14) == " Press any key"; }))
      << t.dump();
  EXPECT_EQ(box.read("tarnevol.cfg"), "play\r\n");
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(t.rowText(row), fullRow("")) << "row " << row;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(t.rowText(22 + i), fullRow(kInformation[i]));
  EXPECT_EQ(t.rowText(25), fullRow(cases::kPressAnyKey));

  // Any key: the file list is built and the menu shown, the cursor visible.
  answer(t, "x");
  ASSERT_TRUE(settlesOn(t, kExit));
  EXPECT_TRUE(showsHeader(t));
  const auto& rows = cases::kMenuAfterTheSetUp;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.textAt(3 + i, 10, 8), rows[i]) << t.dump();
  EXPECT_EQ(t.rowText(25), fullRow("")) << "the information text is gone";
  EXPECT_EQ(box.playerLog(), repeated(kBothTestSounds, 3)) << "y plays nothing more";

  t.send(keys::kEnter);
  ASSERT_TRUE(t.waitForExit()) << t.dump();
  EXPECT_EQ(t.exitStatus(), 0);
}

// On a machine without sound, and with players of other systems offered:
// the set-up shows its own lines and nothing of the player's, the failing
// player's last line on the bottom row, and says which player is missing.
TEST(FirstRun, AFailingOrMissingPlayerLeavesOnlyTheSetUpsLinesAndOneLineAboutIt) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  box.addFiles({"aha.wav", "dorvix.wav", "zebra.wav"});
  box.addPlayer("play",
                "i=1; while [ $i -le 40 ]; do echo \"ALSA lib pcm.c: complaint $i\" >&2; "
                "i=$((i+1)); done\necho 'no default audio device configured' >&2\nexit 1");
  PtyTerminal t(box.program());
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) { return s.rowText(12) == fullRow(kChoice[4]); }))
      << t.dump();

  answer(t, "2");
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return s.rowText(14) == fullRow(" plany is not installed");
  })) << t.dump();
  EXPECT_EQ(box.playerLog(), "");

  answer(t, "1");
  ASSERT_TRUE(t.waitFor(showsQuestion)) << t.dump();
  const std::string said = "play: no default audio device configured";
  ASSERT_TRUE(t.waitFor([&](const PtyTerminal& s) { return s.rowText(25) == fullRow(said); }))
      << t.dump();
  for (int row = 1; row < 25; ++row) {
    std::string want;
    if (row >= 8 && row <= 12) want = kChoice[row - 8];
    if (row == 15 || row == 16) want = kQuestion[row - 15];
    EXPECT_EQ(t.rowText(row), fullRow(want)) << "row " << row << "\n" << t.dump();
  }
  EXPECT_EQ(box.playerLog(), kBothTestSounds);
  EXPECT_EQ(t.output().find("complaint"), std::string::npos) << "the player's words are kept";

  answer(t, "y");
  ASSERT_TRUE(settlesOn(t, kExit));
  ASSERT_TRUE(exitsFromTheTop(t));
}

}  // namespace
}  // namespace soundmenu::e2e
