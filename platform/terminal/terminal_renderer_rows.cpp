// The renderer's changes: the scroll that terminal_diff chooses first, then
// each row's changed stretch, whole.
#include <algorithm>

#include "platform/terminal/cursor_moves.h"
#include "platform/terminal/terminal_renderer.h"
#include "platform/terminal/terminal_scroll.h"

namespace soundmenu {

namespace {

constexpr int kListTop = 2;      // the first row that moves with the list
constexpr int kListBottom = 24;  // the last; row 25 stays

}  // namespace

// On a terminal of 24 rows the list's last row is not shown: the list
// moves on the terminal's rows 2 to 23.
int TerminalRenderer::listBottom() const { return shortScreen() ? kListBottom - 1 : kListBottom; }

// While the cursor stands on the row where the model wants it, the changes
// go out between a saved and a restored cursor: the cursor comes back to
// that row without being addressed, which a reader would take as a move to
// read that row again.
void TerminalRenderer::drawChanges(const Screen& screen, std::string& out,
                                   const PlannedPart* list) {
  const Position cursor = screen.hardwareCursor();
  const bool keepCursor = !caps_.saveCursor.empty() && atKnown_ &&
                          at_.row == cursor.row && screen.cursorVisible() &&
                          cursorVisible_ == 1;
  const Position saved = at_;
  if (!keepCursor) {
    drawChangedRows(screen, list, out);
    return;
  }
  const int attr = attribute_;
  const unsigned long rowsLeft = rowsLeft_;
  std::string changes;
  drawChangedRows(screen, list, changes);
  if (changes.empty()) return;
  if (atKnown_ && at_ == saved && rowsLeft_ == rowsLeft) {
    // The cursor never left its row and stands where it stood (an erase
    // from it): nothing to restore.
    out += changes;
    return;
  }
  out += caps_.saveCursor;
  out += changes;
  // Restoring the cursor may restore the attribute as well; make both agree.
  if (attr >= 0) setAttribute(static_cast<std::uint8_t>(attr), out);
  out += caps_.restoreCursor;
  at_ = saved;
  atKnown_ = true;
}

void TerminalRenderer::drawChangedRows(const Screen& screen, const PlannedPart* list,
                                       std::string& out) {
  const bool scroll = scrollAllowed_;
  scrollAllowed_ = true;
  if (list == nullptr) {
    if (scroll) scrollToMatch(screen, kListTop, listBottom(), true, 0, out);
    for (int r = 1; r <= kRows; ++r) drawRow(screen, r, out);
    return;
  }
  if (scroll)
    scrollToMatch(screen, list->from, std::min(list->to, listBottom()), false, list->shift, out);
  for (int r = list->from; r <= list->to; ++r) drawRow(screen, r, out);
}

void TerminalRenderer::drawRow(const Screen& screen, int row, std::string& out) {
  const ShownRow want = modelRow(screen, row);
  const ShownRow& have = shown_[row - 1];
  int first = 0, last = 0;
  for (int c = 1; c <= kColumns; ++c) {
    if (want[c - 1] == have[c - 1]) continue;
    if (first == 0) first = c;
    last = c;
  }
  if (first == 0) return;

  // Where the model's row turns blank up to its end, one erase may do
  // instead of the blanks.
  const std::uint8_t tailAttr = want[kColumns - 1].attr;
  int tail = kColumns + 1;
  while (tail > 1 && want[tail - 2] == Cell{U' ', tailAttr}) --tail;
  int eraseFrom = 0;
  if (tail <= last && attributes_.canErase(tailAttr) && !caps_.eraseToEndOfLine.empty()) {
    const int from = std::max(tail, first);
    if (caps_.eraseToEndOfLine.size() < static_cast<std::size_t>(last - from + 1))
      eraseFrom = from;
  }
  const int end = eraseFrom != 0 ? eraseFrom - 1 : last;

  // The changed stretch goes out whole: an unchanged gap shorter than the
  // cursor address that would skip it is sent again.
  for (int c = first; c <= end;) {
    if (want[c - 1] != shown_[row - 1][c - 1]) {
      c = drawModelCell(want, row, c, out);
      continue;
    }
    int next = c;
    while (next <= end && want[next - 1] == shown_[row - 1][next - 1]) ++next;
    if (next > end) break;
    if (static_cast<std::size_t>(next - c) < shortestMove(caps_, {row, c}, {row, next}).size())
      while (c < next) c = drawModelCell(want, row, c, out);
    c = next;
  }
  if (eraseFrom != 0) eraseToEnd(row, eraseFrom, tailAttr, out);
  // Writing over half of a wide character loses its other half: draw what
  // is still not as the model has it.
  for (int c = 1; c <= kColumns;)
    c = want[c - 1] != shown_[row - 1][c - 1] ? drawModelCell(want, row, c, out) : c + 1;
}

// Draws the model's cell at `column` (a wide character from its first
// cell); gives the column after it.
int TerminalRenderer::drawModelCell(const ShownRow& want, int row, int column,
                                    std::string& out) {
  const Cell& cell = want[column - 1];
  if (cell.isContinuation()) {
    if (column > 1) drawCell(Position{row, column - 1}, want[column - 2], out);
    return column + 1;
  }
  drawCell(Position{row, column}, cell, out);
  return column + (cell.width == 2 && column < kColumns ? 2 : 1);
}

// The scroll of rows `top` to `bottom` that leaves the least to draw, made
// when it saves bytes (terminal_diff.h).
void TerminalRenderer::scrollToMatch(const Screen& screen, int top, int bottom,
                                     bool alsoBelowTop, int planned, std::string& out) {
  if (!canScroll(caps_)) return;
  const std::uint8_t fill = fillAttribute(screen, bottom);
  const std::optional<Position> cursor = knownCursor();
  const bool blankBelow = blankBelowList(screen, bottom, fill);
  const bool restBlank = cursor && restOfRowBlank(screen, *cursor, fill);
  const ScrollChoice choice = chooseScroll(
      screen, shown_, top, bottom, alsoBelowTop, planned, fill,
      [&](int from, int shift, bool rowsFollow) {
        return scrollSequence(caps_, cursor, from, bottom, shift, rowsFollow, blankBelow,
                              restBlank)
            .price;
      },
      [&](std::uint8_t attr) {
        return attributes_.canErase(attr) ? static_cast<int>(caps_.eraseToEndOfLine.size()) : 0;
      });
  if (choice.shift == 0) return;
  setAttribute(fill, out);
  const Scroll scroll = scrollSequence(caps_, cursor, choice.top, bottom, choice.shift,
                                       choice.rowsFollow, blankBelow, restBlank);
  out += scroll.bytes;
  if (scroll.cursorAfter != cursor) ++rowsLeft_;
  atKnown_ = scroll.cursorAfter.has_value();
  if (atKnown_) at_ = *scroll.cursorAfter;
  shiftShown(choice.top, bottom, choice.shift, fill);
  // Blank already, as the model has them; their text is gone.
  if (scroll.erasesBelow) {
    for (int r = bottom + 1; r <= kRows; ++r) textEnd_[r - 1] = 0;
    if (cursor && cursor->row < choice.top)
      textEnd_[cursor->row - 1] = std::min(textEnd_[cursor->row - 1], cursor->column - 1);
  }
}

// Nothing shows below the list's rows, and nothing is to come there: an
// erase to the screen's end loses nothing. (On 24 rows the bottom row is
// right below the list; on a taller terminal rows beyond the picture are
// not known.)
bool TerminalRenderer::blankBelowList(const Screen& screen, int bottom, std::uint8_t fill) const {
  if (bottom != kListBottom || rows_ != kRows) return false;
  const Cell blank{U' ', fill};
  for (int c = 1; c <= kColumns; ++c)
    if (screen.cell(kRows, c) != blank || shown_[kRows - 1][c - 1] != blank) return false;
  return true;
}

// Not where the terminal's row differs from the picture's (24 rows: the
// bottom row), so that a move counted in rows from it is never off by one.
// The cell at `at` and those after it on its row are blank in `fill`, as
// the terminal shows them and in the model.
bool TerminalRenderer::restOfRowBlank(const Screen& screen, Position at, std::uint8_t fill) const {
  const Cell blank{U' ', fill};
  for (int c = at.column; c <= kColumns; ++c)
    if (screen.cell(at.row, c) != blank || shown_[at.row - 1][c - 1] != blank) return false;
  return true;
}

std::optional<Position> TerminalRenderer::knownCursor() const {
  if (!atKnown_ || (shortScreen() && at_.row >= kRows - 1)) return std::nullopt;
  return at_;
}

// The attribute that rows scrolled in on `row` are blank in: the model's
// colour there when the terminal erases in the colour set, else its own.
std::uint8_t TerminalRenderer::fillAttribute(const Screen& screen,
                                             int row) const {
  const std::uint8_t attr = screen.cell(row, kColumns).attr;
  return attributes_.canErase(attr) ? attr : kPlainAttribute;
}

}  // namespace soundmenu
