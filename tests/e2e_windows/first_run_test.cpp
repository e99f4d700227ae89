// The first run in a directory: no player has been chosen, so the program
// offers the players, has the one picked play the two test sounds, keeps it
// on y, shows the information text scrolling up from the bottom row, and
// only then builds the file list and shows the menu. Each of its key waits
// throws away keys typed before it: every answer is sent once it reads.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e_windows/menu_picture.h"
#include "tests/e2e_windows/pseudo_console.h"
#include "tests/e2e_windows/sandbox.h"
#include "tests/support/first_run_cases.h"

namespace soundmenu::e2e_windows {
namespace {

bool shows(const Picture& p, cases::SetUpShows what) {
  if (what == cases::SetUpShows::Menu)
    return showsEntry(p, kExit, Mark::Announced) && showsHeader(p);
  return cases::showsSetUp(p, what);
}

bool showsChoice(const Picture& p) { return shows(p, cases::SetUpShows::Choice); }

TEST(FirstRun, ChoosesThePlayerShowsTheInformationTextThenTheMenu) {
  ASSERT_FALSE(programPath().empty()) << "SOUNDMENU_BINARY names the program; run through ctest";
  Sandbox box;
  cases::makeFirstRunDirectory(box);
  ConsoleProgram p(box.program());

  // The choice, and nothing else, on a blank screen; the cursor hidden
  // until the menu.
  ASSERT_TRUE(waitsWith(p, showsChoice));
  EXPECT_FALSE(p.picture().cursorVisible());

  // A key other than 1 to 3 writes the choice again and plays nothing.
  for (const cases::TypedKey& other : cases::kNotAChoice) {
    p.press(keyFor(other));
    ASSERT_TRUE(waitsWith(p, showsChoice)) << "after key " << static_cast<int>(other.key) << " "
                                           << other.character;
  }
  EXPECT_EQ(box.playerLog(), "");

  for (const cases::SetUpAnswer& a : cases::kSetUpAnswers) {
    SCOPED_TRACE(a.what);
    const std::string played = cases::bothTestSoundsPlayed(a.testSoundsPlayed);
    p.press(keyFor(a.key));
    ASSERT_TRUE(waitsWith(p, [&](const Picture& s) {
      return box.playerLog() == played && shows(s, a.shows);
    })) << box.playerLog();
    if (a.shows == cases::SetUpShows::Information) {
      EXPECT_EQ(box.read("tarnevol.cfg"), "play\r\n");
    }
  }

  // The menu, the cursor visible, the information text gone.
  ASSERT_TRUE(settlesOn(p, kExit));
  const Picture menu = p.picture();
  const auto& rows = cases::kMenuAfterTheSetUp;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(menu.text(3 + i, 10, 8), rows[i]) << menu.dump();
  EXPECT_EQ(menu.rowText(25), fullRow("")) << "the information text is gone";

  p.press(keys::kEnter);
  ASSERT_TRUE(p.waitForExit()) << p.picture().dump();
  EXPECT_EQ(p.exitCode(), 0u);
}

}  // namespace
}  // namespace soundmenu::e2e_windows
