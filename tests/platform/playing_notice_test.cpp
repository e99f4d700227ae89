// The line on how to stop a silent program: said once a run at the cursor,
// and taken back when the run ends, where it still stands.
#include "platform/playing_notice.h"

#include <gtest/gtest.h>

#include <string>

namespace soundmenu {
namespace {

std::string fullRow(std::string_view text) {
  std::string row(text);
  row.resize(kColumns, ' ');
  return row;
}

TEST(PlayingNotice, IsTakenBackWhereItStandsWithTheCursorsKept) {
  const struct {
    const char* what;
    int row;       // where the cursor stands when it is said
    int shownRow;  // where the line stands then
  } cases[] = {
      {"after the clear, at the top", 1, 1},
      {"lower down, where a player's lines ended", 3, 3},
      {"on the bottom row, which scrolls it up", kRows, kRows - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Screen screen;
    screen.clear();
    screen.placeCursor(c.row, 1);
    PlayingNotice notice;
    notice.say(screen);
    notice.say(screen);  // once a run
    ASSERT_EQ(screen.rowText(c.shownRow), fullRow(PlayingNotice::kText));
    EXPECT_EQ(screen.rowText(c.shownRow + 1), fullRow("")) << "said once";
    const Position screenCursor = screen.screenCursor();
    const Position hardwareCursor = screen.hardwareCursor();
    notice.takeBack(screen);
    EXPECT_EQ(screen.rowText(c.shownRow), fullRow(""));
    EXPECT_EQ(screen.screenCursor(), screenCursor);
    EXPECT_EQ(screen.hardwareCursor(), hardwareCursor);
    EXPECT_FALSE(notice.said()) << "the next run may say it again";
  }
}

// A line written over since, or scrolled away by a program's output, is
// the program's now: it is left as it stands.
TEST(PlayingNotice, TextThatTookItsPlaceStays) {
  Screen screen;
  screen.clear();
  PlayingNotice notice;
  notice.say(screen);
  screen.writeConsole("a player's own line", true);
  screen.placeCursor(1, 1);
  screen.writeScreen("File List");
  const std::string overwritten = screen.rowText(1);
  notice.takeBack(screen);
  EXPECT_EQ(screen.rowText(1), overwritten);
  EXPECT_EQ(screen.rowText(2), fullRow("a player's own line"));
}

}  // namespace
}  // namespace soundmenu
