#include "platform/terminal/cursor_moves.h"

#include <optional>

namespace soundmenu {

namespace {

// Tab stops stand every 8 columns from the first, as the terminal's entry
// says before the renderer uses its tab.
constexpr int kTabWidth = 8;

int nextTabStop(int column) { return (column - 1) / kTabWidth * kTabWidth + kTabWidth + 1; }

void keepShorter(std::optional<std::string>& best, std::string candidate) {
  if (!best || candidate.size() < best->size()) best = std::move(candidate);
}

// Columns [from, to) of the row are blanks in the attribute in force.
bool blanksBetween(const RowShown& shown, int from, int to) {
  if (shown.attribute < 0 || shown.cells.size() < static_cast<std::size_t>(kColumns)) return false;
  for (int c = from; c < to; ++c)
    if (shown.cells[c - 1] != Cell{U' ', static_cast<std::uint8_t>(shown.attribute)}) return false;
  return true;
}

// Right by a move of its own, or by the blanks passed written again.
std::optional<std::string> rightWithoutTabs(const TerminalCapabilities& caps,
                                            const RowShown& shown, int from, int to) {
  std::optional<std::string> best;
  if (from == to) return std::string();
  if (to - from < kColumns && !caps.columnsRight[to - from].empty())
    best = caps.columnsRight[to - from];
  if (blanksBetween(shown, from, to)) keepShorter(best, std::string(to - from, ' '));
  return best;
}

std::string repeated(const std::string& one, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += one;
  return all;
}

// Along one row from column `from` to `to`, by relative moves; nothing
// when the terminal has no way.
std::optional<std::string> relativelyAlong(const TerminalCapabilities& caps,
                                           const RowShown& shown, int from, int to) {
  if (to < from) {
    if (caps.columnLeft.empty()) return std::nullopt;
    return repeated(caps.columnLeft, from - to);
  }
  std::optional<std::string> best = rightWithoutTabs(caps, shown, from, to);
  if (caps.horizontalTab.empty() || nextTabStop(from) > to) return best;
  std::string tabs;
  int column = from;
  for (; nextTabStop(column) <= to; column = nextTabStop(column)) tabs += caps.horizontalTab;
  if (std::optional<std::string> rest = rightWithoutTabs(caps, shown, column, to))
    keepShorter(best, tabs + *rest);
  return best;
}

// Along one row, relatively or by the column's address.
std::optional<std::string> along(const TerminalCapabilities& caps, const RowShown& shown,
                                 int from, int to) {
  std::optional<std::string> best = relativelyAlong(caps, shown, from, to);
  if (from != to && !caps.columnAddress[to].empty()) keepShorter(best, caps.columnAddress[to]);
  return best;
}

}  // namespace

// Line feeds, a row up and the row's address keep the column, and a
// carriage return goes to the first, so a cell of a row near by may be
// reached in fewer bytes than its address, and a cell of the same row by a
// move along it.
std::string shortestMove(const TerminalCapabilities& caps, Position from, Position to,
                         RowShown shown) {
  std::string best(caps.moveTo(to.row, to.column));
  if (from.column > kColumns) return best;
  const auto consider = [&](const std::string& start, int column) {
    if (std::optional<std::string> rest = along(caps, shown, column, to.column);
        rest && start.size() + rest->size() < best.size())
      best = start + *rest;
  };
  // The row reached by `toRow`, from the column the cursor stands in or
  // from the first.
  const auto fromEitherColumn = [&](const std::string& toRow) {
    consider(toRow, from.column);
    consider("\r" + toRow, 1);
  };
  if (to.row == from.row) {
    fromEitherColumn("");
    return best;
  }
  // Line feeds down to the last row, never on it: there one would scroll.
  if (to.row > from.row && to.row <= kRows) fromEitherColumn(std::string(to.row - from.row, '\n'));
  if (to.row < from.row && !caps.rowUp.empty())
    fromEitherColumn(repeated(caps.rowUp, from.row - to.row));
  if (!caps.rowAddress[to.row].empty()) fromEitherColumn(caps.rowAddress[to.row]);
  return best;
}

}  // namespace soundmenu
