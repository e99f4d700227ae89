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

using cases::kBothTestSounds;
using cases::kChoice;
using cases::kInformation;
using cases::kQuestion;

bool showsChoice(const Picture& p) {
  for (int row = 1; row <= 25; ++row) {
    const bool choiceRow = row >= 8 && row <= 12;
    if (p.rowText(row) != fullRow(choiceRow ? kChoice[row - 8] : "")) return false;
  }
  return true;
}

// The choice on rows 8 to 12 and the question wiped; what the test sounds'
// player said may stay between them.
bool showsChoiceAgain(const Picture& p) {
  for (int row = 8; row <= 12; ++row)
    if (p.rowText(row) != fullRow(kChoice[row - 8])) return false;
  return p.rowText(15) == fullRow("") && p.rowText(16) == fullRow("");
}

bool showsQuestion(const Picture& p) {
  return p.rowText(15) == fullRow(kQuestion[0]) && p.rowText(16) == fullRow(kQuestion[1]);
}

bool showsInformation(const Picture& p) {
  for (int row = 1; row <= 21; ++row)
    if (p.rowText(row) != fullRow("")) return false;
  for (int i = 0; i < 3; ++i)
    if (p.rowText(22 + i) != fullRow(kInformation[i])) return false;
  return p.rowText(25) == fullRow(cases::kPressAnyKey);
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

  // 1 tries "play" on both test sounds, then asks.
  p.type("1");
  ASSERT_TRUE(waitsWith(p, showsQuestion));
  EXPECT_EQ(box.playerLog(), kBothTestSounds) << "the keys before 1 played nothing";

  // n goes back to the choice, which wipes the question first.
  p.type("n");
  ASSERT_TRUE(waitsWith(p, showsChoiceAgain));
  p.type("1");
  ASSERT_TRUE(waitsWith(p, showsQuestion));
  EXPECT_EQ(box.playerLog(), repeated(kBothTestSounds, 2));

  // F1 plays both sounds again and asks again.
  p.press(keys::kF1);
  ASSERT_TRUE(p.waitFor([&box](const Picture&) {
    return box.playerLog() == repeated(kBothTestSounds, 3);
  })) << box.playerLog();
  ASSERT_TRUE(waitsWith(p, showsQuestion));

  // y keeps the player and shows the information text: each line written
  // on row 25 and scrolled up by the next, then the prompt at column 5.
  p.type("y");
  ASSERT_TRUE(waitsWith(p, showsInformation));
  EXPECT_EQ(box.read("tarnevol.cfg"), "play\r\n");

  // Any key: the file list is built and the menu shown, the cursor visible.
  p.type("x");
  ASSERT_TRUE(settlesOn(p, kExit));
  const Picture menu = p.picture();
  EXPECT_TRUE(showsHeader(menu));
  const auto& rows = cases::kMenuAfterTheSetUp;
  for (int i = 0; i < 5; ++i) EXPECT_EQ(menu.text(3 + i, 10, 8), rows[i]) << menu.dump();
  EXPECT_EQ(menu.rowText(25), fullRow("")) << "the information text is gone";
  EXPECT_EQ(box.playerLog(), repeated(kBothTestSounds, 3)) << "y plays nothing more";

  p.press(keys::kEnter);
  ASSERT_TRUE(p.waitForExit()) << p.picture().dump();
  EXPECT_EQ(p.exitCode(), 0u);
}

}  // namespace
}  // namespace soundmenu::e2e_windows
