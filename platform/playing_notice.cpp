#include "platform/playing_notice.h"

#include <string>
#include <utility>

namespace soundmenu {

void PlayingNotice::say(Screen& screen) {
  if (said_) return;
  said_ = true;
  const Position from = screen.hardwareCursor();
  screen.writeConsole(kText, true);
  // Its line end took the cursor to the row below, or from the bottom row
  // scrolled the screen up by one, the line with it.
  const int row = screen.hardwareCursor().row - 1;
  const bool oneRow = from.column + static_cast<int>(kText.size()) - 1 <= kColumns;
  if (oneRow && row >= 1) at_ = Position{row, from.column};
}

void PlayingNotice::takeBack(Screen& screen) {
  said_ = false;
  const std::optional<Position> at = std::exchange(at_, std::nullopt);
  if (!at) return;
  const int length = static_cast<int>(kText.size());
  std::string shown;
  for (int column = at->column; column < at->column + length; ++column)
    shown += screen.cell(at->row, column).text();
  if (shown != kText) return;
  const Position screenCursor = screen.screenCursor();
  const Position hardwareCursor = screen.hardwareCursor();
  screen.placeCursor(at->row, at->column);
  screen.writeScreen(std::string(kText.size(), ' '));
  screen.restoreCursors(screenCursor, hardwareCursor);
}

}  // namespace soundmenu
