// The model's cells as the console buffer holds them.
#include "platform/windows/windows_console.h"

#include <gtest/gtest.h>

namespace soundmenu {
namespace {

TEST(ConsoleCell, TheAttributeIsThePcsAndTheCharacterOneCodeUnit) {
  Screen screen;
  screen.setColour(31, 1);  // blinking white on blue: bit 7 set
  screen.placeCursor(1, 1);
  screen.writeScreen("a名🎵");
  const CHAR_INFO a = consoleCell(screen, 1, 1);
  EXPECT_EQ(a.Char.UnicodeChar, L'a');
  EXPECT_EQ(a.Attributes, 0x9F);
  // A wide character fills two cells, marked as its two halves.
  const CHAR_INFO lead = consoleCell(screen, 1, 2);
  const CHAR_INFO trail = consoleCell(screen, 1, 3);
  EXPECT_EQ(lead.Char.UnicodeChar, L'名');
  EXPECT_EQ(trail.Char.UnicodeChar, L'名');
  EXPECT_EQ(lead.Attributes, 0x9F | COMMON_LVB_LEADING_BYTE);
  EXPECT_EQ(trail.Attributes, 0x9F | COMMON_LVB_TRAILING_BYTE);
  // One beyond the first plane does not fit a cell's one code unit.
  EXPECT_EQ(consoleCell(screen, 1, 4).Char.UnicodeChar, 0xFFFD);
}

TEST(ConsoleCell, ALetterWithCombiningMarksIsShownComposedWhereItCanBe) {
  Screen screen;
  screen.placeCursor(1, 1);
  screen.writeScreen("e\u0301a\u0308\u0301q\u0307");
  EXPECT_EQ(consoleCell(screen, 1, 1).Char.UnicodeChar, L'\u00E9');
  // No single character for a with both marks, nor for q with a dot
  // above: the letter alone.
  EXPECT_EQ(consoleCell(screen, 1, 2).Char.UnicodeChar, L'a');
  EXPECT_EQ(consoleCell(screen, 1, 3).Char.UnicodeChar, L'q');
}

}  // namespace
}  // namespace soundmenu
