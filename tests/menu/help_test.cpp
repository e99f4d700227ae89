/*
 * Runs helpScreen on a virtual platform with scripted keys and recorded console output. Each test
 * first fills the screen through prepareMenuScreen, so that a cell the help fails to clear shows.
 * With no key pushed, the wait for a key ends in ScriptEnded and the help stays on the screen to
 * be compared with kHelpScreen; with a key pushed, helpScreen returns and the redrawn menu is
 * checked instead.
 */
#include <gtest/gtest.h>

#include "menu/search.h"
#include "platform/key_codes.h"
#include "platform/virtual/virtual_platform.h"
#include "screen/header.h"
#include "tests/support/help_screen.h"
#include "tests/support/menu_fixture.h"

namespace soundmenu {
namespace {

using testing::HelpLine;
using testing::kHelpScreen;

// Columns count from 1, so rowOf(10, "File List") writes from index 9. The row keeps its width
// only while the text ends within it; a longer text would lengthen the string.
std::string rowOf(int column, std::string_view text) {
  std::string row(kColumns, ' ');
  row.replace(column - 1, text.size(), text);
  return row;
}

// A screen in the menu phase: colours captured from `attribute`, the
// normal colour in force, something on every row.
void prepareMenuScreen(Context& ctx, std::uint8_t attribute) {
  ctx.state.colours = coloursFromAttribute(attribute);
  Screen& screen = ctx.screen();
  setNormalColour(screen, ctx.state.colours);
  screen.clear();
  screen.setCursorVisible(true);
  for (int r = 1; r <= kRows; ++r) {
    screen.placeCursor(r, 1);
    screen.writeScreen(std::string(kColumns, '#'));
  }
}

TEST(HelpScreen, ShowsTheKeyReferenceUntilAKey) {
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  prepareMenuScreen(ctx, 31);
  EXPECT_THROW(helpScreen(ctx), ScriptEnded);

  // Rows count from 1, so index 0 stays unused and want[r] needs no shift.
  std::vector<std::string> want(kRows + 1, std::string(kColumns, ' '));
  for (const HelpLine& line : kHelpScreen)
    want[line.row] = rowOf(line.column, line.text);
  for (int r = 1; r <= kRows; ++r)
    EXPECT_EQ(ctx.screen().rowText(r), want[r]) << "row " << r;
  // The clear took the normal colour, which the console path keeps.
  EXPECT_EQ(ctx.screen().attributeAt(3, 1), 31);
  EXPECT_EQ(ctx.screen().attributeAt(25, 80), 31);
}

TEST(HelpScreen, ReachesTheConsoleLineByLineWithItsBlanks) {
  VirtualPlatform platform;
  Context ctx{platform, State{}};
  prepareMenuScreen(ctx, 7);
  EXPECT_THROW(helpScreen(ctx), ScriptEnded);

  std::vector<std::string> want;
  for (const HelpLine& line : kHelpScreen) want.push_back(std::string(line.text) + "\r\n");
  // The prompt carries no line end, unlike the lines before it.
  want.back() = "Press any key to continue";
  EXPECT_EQ(platform.consoleOutput, want);
  // Descriptions line up at column 25; row 19 keeps its trailing blank.
  for (int r : {2, 3, 4, 5, 6, 7, 8, 10}) {
    // The string counts from 0: index 24 is column 25, index 23 the blank before it.
    const std::string row = ctx.screen().rowText(r);
    EXPECT_NE(row[24], ' ') << "row " << r;
    EXPECT_EQ(row[23], ' ') << "row " << r;
  }
  // The index counts console writes, not rows. The tail is 12 characters of text, blank included,
  // and the two of the line end: 14.
  const std::string& row19 = platform.consoleOutput[16];
  EXPECT_EQ(row19.substr(row19.size() - 14), "perform the \r\n");
}

TEST(HelpScreen, AnyKeyBringsTheMenuBackWithTheCursorUnchanged) {
  const std::string keys[] = {"x", "\r", "\x1b", extendedKey(ScanCode::F1), extendedKey(ScanCode::Up)};
  for (const std::string& key : keys) {
    SCOPED_TRACE(::testing::PrintToString(key));
    VirtualPlatform platform;
    Context ctx{platform, State{}};
    testing::setMenu(ctx.state, {"apple.wav", "brick.voc"});
    ctx.state.cursor = 5;
    prepareMenuScreen(ctx, 7);
    platform.pushKey(key);

    EXPECT_EQ(helpScreen(ctx), Step::Redraw);

    EXPECT_EQ(ctx.state.cursor, 5);
    EXPECT_EQ(platform.readKey(), "") << "the key is taken";
    const Screen& screen = ctx.screen();
    EXPECT_EQ(screen.rowText(1), rowOf(10, "File List"));
    // Flipping the top bit of 7 gives 135.
    EXPECT_EQ(screen.attributeAt(1, 10), 7 ^ 128) << "header in the highlight";
    for (int r = 2; r <= kRows; ++r)
      EXPECT_EQ(screen.rowText(r), std::string(kColumns, ' ')) << "row " << r;
    EXPECT_EQ(screen.colourAttribute(), 7) << "the normal colour is back";
    EXPECT_EQ(screen.screenCursor(), (Position{2, 1}));
    EXPECT_EQ(platform.consoleOutput.back(), "Press any key to continue")
        << "nothing reaches the console after the key";
  }
}

}  // namespace
}  // namespace soundmenu
