/*
 * Fits text to a row by screen cells, not bytes, and writes it through the console path, with the
 * cursor left after it or both cursors put back.
 */
#include "screen/notice.h"

#include <algorithm>

#include "text/control.h"
#include "text/width.h"

namespace soundmenu {

namespace {

// `text` made printable and cut to one row less its last cell; `cells`
// receives the cells it takes.
std::string cutToRow(std::string_view text, int& cells) {
  const std::string shown = printableText(text);
  cells = 0;
  return std::string(firstCells(shown, kColumns - 1, cells));
}

}  // namespace

std::string fittedRow(std::string_view text) {
  int cells = 0;
  std::string fitted = cutToRow(text, cells);
  fitted.append(static_cast<std::size_t>(std::max(0, kColumns - 1 - cells)), ' ');
  return fitted;
}

void writeNoticeRow(Screen& screen, int row, std::string_view text) {
  screen.placeCursor(row, 1);
  screen.writeConsole(fittedRow(text));
}

void showOnBottomRow(Screen& screen, std::string_view line) {
  int cells = 0;
  const std::string cut = cutToRow(line, cells);
  // rowText covers all kColumns cells, one more than the cut allows: with 80 columns, a 10-cell
  // line matches only when 70 blanks follow it.
  if (screen.rowText(kRows) == cut + std::string(static_cast<std::size_t>(kColumns - cells), ' '))
    return;
  // Taken before placeCursor, which moves both cursors at once.
  const Position screenCursor = screen.screenCursor();
  const Position hardwareCursor = screen.hardwareCursor();
  screen.placeCursor(kRows, 1);
  screen.clearRestOfRow();
  screen.writeConsole(cut);
  screen.restoreCursors(screenCursor, hardwareCursor);
}

}  // namespace soundmenu
