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
using cases::kQuestion;

bool showsQuestion(const PtyTerminal& t) {
  return cases::showsSetUp(t, cases::SetUpShows::Question);
}

bool shows(const PtyTerminal& t, cases::SetUpShows what) {
  if (what == cases::SetUpShows::Menu)
    return showsEntry(t, kExit, Mark::Announced) && showsHeader(t);
  return cases::showsSetUp(t, what);
}

// What the set-up writes last for `what`, once the answer is taken: the
// question after F1 looks as it did before, so only the output after the
// key tells that F1 was taken (and the next answer may go).
const char* writtenLast(cases::SetUpShows what) {
  switch (what) {
    case cases::SetUpShows::Choice:
    case cases::SetUpShows::ChoiceAgain: return kChoice[4];
    case cases::SetUpShows::Question: return kQuestion[1];
    case cases::SetUpShows::Information: return "Press any key";
    case cases::SetUpShows::Menu: return "Exit";
  }
  return "";
}

// The set-up throws away keys typed before each of its waits begins (they
// may have been meant for a test sound): answer once it waits.
void answer(PtyTerminal& t, const char* key) {
  ASSERT_TRUE(t.waitUntilAsleep()) << t.dump();
  t.send(key);
}

TEST(FirstRun, ChoosesThePlayerShowsTheInformationTextThenTheMenu) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  cases::makeFirstRunDirectory(box);
  PtyTerminal t(box.program());

  // The choice, and nothing else, on a blank screen; the cursor stays
  // hidden until the menu.
  ASSERT_TRUE(t.waitFor([](const PtyTerminal& s) {
    return cases::showsSetUp(s, cases::SetUpShows::Choice);
  })) << t.dump();
  EXPECT_FALSE(t.cursorVisible());

  // A key other than 1 to 3 writes the choice again and plays nothing.
  for (const cases::TypedKey& other : cases::kNotAChoice) {
    const std::string key = keyOf(other).bytes;
    const std::size_t mark = t.output().size();
    answer(t, key.c_str());
    EXPECT_TRUE(t.waitForOutput(kChoice[0], mark)) << "after key " << ::testing::PrintToString(key);
  }
  EXPECT_EQ(box.playerLog(), "");

  for (const cases::SetUpAnswer& a : cases::kSetUpAnswers) {
    SCOPED_TRACE(a.what);
    const std::string key = keyOf(a.key).bytes;
    const std::string played = cases::bothTestSoundsPlayed(a.testSoundsPlayed);
    const std::size_t mark = t.output().size();
    answer(t, key.c_str());
    ASSERT_TRUE(t.waitFor([&](const PtyTerminal& s) {
      return box.playerLog() == played && shows(s, a.shows) &&
             s.output().find(writtenLast(a.shows), mark) != std::string::npos;
    })) << box.playerLog() << t.dump();
    if (a.shows == cases::SetUpShows::Information) {
      EXPECT_EQ(box.read("tarnevol.cfg"), "play\r\n");
    }
  }

  // The menu, the cursor visible, the information text gone.
  ASSERT_TRUE(settlesOn(t, kExit));
  const auto& rows = cases::kMenuAfterTheSetUp;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(t.textAt(3 + i, 10, 8), rows[i]) << t.dump();
  EXPECT_EQ(t.rowText(25), fullRow("")) << "the information text is gone";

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
