/*
 * Keeps unsent console cells in written order, so that those before or within a stretch of a row
 * can be counted or dropped, and gives each its present colours for drawing.
 */
#include "platform/terminal/held_console.h"

#include <algorithm>

namespace soundmenu {

namespace {

bool within(const ConsoleCell& c, int row, int from, int to) {
  return c.at.row == row && c.at.column >= from && c.at.column <= to;
}

}  // namespace

void HeldConsole::hold(const ConsoleWrite& write) {
  cells_.insert(cells_.end(), write.cells.begin(), write.cells.end());
}

std::size_t HeldConsole::countBefore(int row, int from, int to) const {
  const auto first = std::find_if(cells_.begin(), cells_.end(), [&](const ConsoleCell& c) {
    return within(c, row, from, to);
  });
  return static_cast<std::size_t>(first - cells_.begin());
}

void HeldConsole::dropFirst(std::size_t count) {
  // The clamp makes a count beyond the size empty the list instead of erasing past its end.
  cells_.erase(cells_.begin(), cells_.begin() + static_cast<std::ptrdiff_t>(
                                                    std::min(count, cells_.size())));
}

void HeldConsole::dropWithin(int row, int from, int to) {
  std::erase_if(cells_, [&](const ConsoleCell& c) { return within(c, row, from, to); });
}

Cell HeldConsole::asShown(const Screen& screen, const ConsoleCell& held, int rowShift) {
  Cell cell = held.cell;
  const int row = held.at.row - rowShift;
  // A cell written on row 10 is looked up on row 7 after a shift of 3; one shifted above row 1
  // keeps its written colours.
  if (row >= 1) {
    const Cell& now = screen.cell(row, held.at.column);
    if (now.ch == cell.ch && now.width == cell.width && now.marksNumber == cell.marksNumber)
      cell.attr = now.attr;
  }
  return cell;
}

}  // namespace soundmenu
